// DisplayRunObject of a 20-row table. First on the stand-in's free services, which return at
// once, so that what is left is the module's own work; then drawing for real into a memory
// bitmap, beside the same HostGetFont, HostDrawText and DeleteObject calls made directly.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_host.h"
#include "bench/bench_timing.h"
#include "automation/picture.h"

namespace {

constexpr int kFreeRounds = 301;
constexpr int kFreeFrames = 1000;
constexpr int kRealRounds = 61;
constexpr int kRealFrames = 50;

struct Cell {
    RECT rect;
    std::string text;
    uint32_t flags;
};

} // namespace

int main() {
    const LoadedModule module = LoadModuleOrExit();
    HostSession host;
    DrawingSurface surface(400, 500, RGB(255, 255, 255));
    host.SetDisplay(surface.dc, nullptr);
    FillDefaultSettings(*host.settings);
    host.settings->count = 20;
    host.settings->width = 400;
    host.settings->height = 500;
    host.settings->font.height = -14;
    for (int slot = 0; slot < 20; ++slot) {
        std::snprintf(host.settings->defaultNames[slot], 41, "Player number %d", slot + 1);
        host.settings->defaultScores[slot] = 1000000u - 977u * static_cast<uint32_t>(slot);
    }
    host.SetSection("BenchDisplay");
    RemoveScoreFileSection("BenchDisplay");
    RunObject* object = host.NewObject();
    if (module.Get<entry::CreateRunObject>(entry::kCreateRunObject)(object, host.settings,
                                                                    &host.creation) != 0) {
        BenchFailed("CreateRunObject");
    }
    const auto display = module.Get<entry::ObjectOnly>(entry::kDisplayRunObject);

    // The cells that the module draws, taken from its own record of one frame.
    ClearRecordedCalls();
    if (display(object) != 0) {
        BenchFailed("DisplayRunObject");
    }
    std::vector<Cell> cells;
    for (const HostCall& call : RecordedCalls("HostDrawText")) {
        cells.push_back({call.rect, call.texts[0], call.args[5]});
    }
    if (cells.size() != 40) {
        BenchFailed("a frame of 20 rows draws 40 cells");
    }
    const uint32_t fontServices = host.fontServices;
    const uint32_t displayHandle = host.displayHandle;
    const uint16_t fontHandle = object->fontHandle;
    const COLORREF colour = object->colour;

    // The host's calls of one frame, made directly; each must give what the host gives.
    const auto hostCalls = [&] {
        HFONT font = HostGetFont(fontServices, fontHandle);
        if (font == nullptr) {
            return false;
        }
        bool drawn = true;
        for (Cell& cell : cells) {
            RECT rect = cell.rect;
            drawn = HostDrawText(displayHandle, font, &rect, cell.text.c_str(), colour,
                                 cell.flags) != 0 &&
                    drawn;
        }
        return DeleteObject(font) != 0 && drawn;
    };

    // On the free services a frame is the module's work and 41 calls that return at once.
    StandinSetFreeServices(TRUE);
    FreeCallCount served;
    const auto freeFrame = [&] {
        const bool shown = display(object) == 0;
        return served.Exactly(41) && shown;
    };
    const auto freeCalls = [&] {
        const bool made = hostCalls();
        return served.Exactly(41) && made;
    };
    std::vector<double> moduleNs, floorNs;
    AlternateRounds(kFreeRounds, kFreeFrames, freeFrame, "DisplayRunObject on free services",
                    moduleNs, freeCalls, "the free calls", floorNs);
    ReportModuleOnly("DisplayRunObject, 20 rows, per frame", kFreeRounds, kFreeFrames, moduleNs,
                     floorNs);
    StandinSetFreeServices(FALSE);

    // The stand-in's record of calls is cleared on both sides alike.
    const auto moduleFrame = [&] {
        ClearRecordedCalls();
        return display(object) == 0 && StandinCallCount() == 41;
    };
    const auto bareFrame = [&] {
        ClearRecordedCalls();
        return hostCalls();
    };
    std::vector<double> realNs, bareNs;
    AlternateRounds(kRealRounds, kRealFrames, moduleFrame, "DisplayRunObject", realNs, bareFrame,
                    "the bare calls", bareNs);
    ReportRatio("DisplayRunObject, 20 rows, per frame, drawing", kRealRounds, kRealFrames, realNs,
                bareNs);

    if (module.Get<entry::DestroyRunObject>(entry::kDestroyRunObject)(object, 0) != 0) {
        BenchFailed("DestroyRunObject");
    }
    RemoveScoreFileSection("BenchDisplay");
    return 0;
}
