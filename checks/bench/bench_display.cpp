// DisplayRunObject of a 20-row table, once with the rows a new object has ("Empty" and 0) and
// once with rows as a played game leaves them (names of 15 characters, scores of 7 digits).
// First on the stand-in's free services, which return at once, so that what is left is the
// module's own work; then drawing for real into a memory bitmap, beside the same HostGetFont,
// HostDrawText and DeleteObject calls made directly.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "checks/bench/bench_host.h"
#include "checks/bench/bench_timing.h"
#include "hosting/automation/picture.h"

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

// What the table holds while it is drawn, as the texts its cells must show: the defaults of a new
// object, or entries as a played game leaves them.
struct Rows {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::string> scores;
};

// The rows become the object's defaults, which the table loads from a score file without them.
void FillDefaults(EditStructure& settings, const Rows& rows) {
    for (int slot = 0; slot < kTableSize; ++slot) {
        std::snprintf(settings.defaultNames[slot], kNameBytes, "%s", rows.names[slot].c_str());
        settings.defaultScores[slot] = std::strtoul(rows.scores[slot].c_str(), nullptr, 10);
    }
}

// The frames of one object whose table holds the rows given; the cells it draws are checked
// against the rows before anything is timed.
void MeasureFrames(const LoadedModule& module, HostSession& host, const Rows& rows) {
    FillDefaults(*host.settings, rows);
    RemoveScoreFileSection("BenchDisplay");
    RunObject* object = host.NewObject();
    if (module.Get<entry::CreateRunObject>()(object, host.settings, &host.creation) != 0) {
        BenchFailed("CreateRunObject");
    }
    const auto display = module.Get<entry::DisplayRunObject>();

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
    for (size_t row = 0; row < 20; ++row) {
        if (cells[row].text != rows.names[row] || cells[20 + row].text != rows.scores[row]) {
            BenchFailed("the cells show the rows of the table");
        }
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
    const std::string what = std::string("DisplayRunObject, 20 rows ") + rows.what;
    ReportModuleOnly((what + ", per frame").c_str(), kFreeRounds, kFreeFrames, moduleNs, floorNs);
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
    ReportRatio((what + ", per frame, drawing").c_str(), kRealRounds, kRealFrames, realNs, bareNs);

    if (module.Get<entry::DestroyRunObject>()(object, 0) != 0) {
        BenchFailed("DestroyRunObject");
    }
    RemoveScoreFileSection("BenchDisplay");
}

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
    host.SetSection("BenchDisplay");

    const Rows empty{"\"Empty\"/0", std::vector<std::string>(20, "Empty"),
                     std::vector<std::string>(20, "0")};
    Rows played{"of 15-character names and 7-digit scores", {}, {}};
    for (int slot = 0; slot < 20; ++slot) {
        char text[16];
        std::snprintf(text, sizeof text, "Player %02d of 20", slot + 1);
        played.names.push_back(text);
        std::snprintf(text, sizeof text, "%u", 9876543u - 123457u * static_cast<unsigned>(slot));
        played.scores.push_back(text);
    }
    // Every name is shown whole, 15 characters, and every score has 7 digits.
    if (played.names[19] != "Player 20 of 20" || played.scores[19] != "7530860" ||
        host.settings->nameLength != 15) {
        BenchFailed("the played rows");
    }
    MeasureFrames(module, host, empty);
    MeasureFrames(module, host, played);
    return 0;
}
