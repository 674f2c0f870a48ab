// DisplayRunObject of a 20-row table drawing for real into a memory bitmap, beside the same
// HostGetFont, HostDrawText and DeleteObject calls made directly.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "standin/hostlib/host_session.h"
#include "automation/picture.h"

int main() {
    LoadedModule module(ModulePath().c_str());
    if (!module.Loaded()) {
        std::printf("no module at %s\n", ModulePath().c_str());
        return 1;
    }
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
    RunObject* object = host.NewObject();
    if (module.Get<entry::CreateRunObject>(entry::kCreateRunObject)(object, host.settings,
                                                                    &host.creation) != 0) {
        std::printf("creation failed\n");
        return 1;
    }
    const auto display = module.Get<entry::ObjectOnly>(entry::kDisplayRunObject);

    // The cells that the module draws, taken from its own record of one frame.
    ClearRecordedCalls();
    display(object);
    struct Cell {
        RECT rect;
        std::string text;
        uint32_t flags;
    };
    std::vector<Cell> cells;
    for (const HostCall& call : RecordedCalls("HostDrawText")) {
        cells.push_back({call.rect, call.texts[0], call.args[5]});
    }
    std::printf("cells per frame: %zu\n", cells.size());
    const uint32_t fontServices = host.fontServices;
    const uint32_t displayHandle = host.displayHandle;
    const uint16_t fontHandle = object->fontHandle;
    const COLORREF colour = object->colour;

    // The stand-in's record of calls is cleared on both sides alike.
    const auto moduleFrame = [&] {
        display(object);
        ClearRecordedCalls();
    };
    const auto bareFrame = [&] {
        HFONT font = HostGetFont(fontServices, fontHandle);
        for (Cell& cell : cells) {
            RECT rect = cell.rect;
            HostDrawText(displayHandle, font, &rect, cell.text.c_str(), colour, cell.flags);
        }
        DeleteObject(font);
        ClearRecordedCalls();
    };
    for (int pass = 0; pass < 3; ++pass) {
        const double bare = BestMicroseconds(7, 300, bareFrame);
        const double mod = BestMicroseconds(7, 300, moduleFrame);
        Report("DisplayRunObject, 20 rows, per frame", mod, bare);
    }
    module.Get<entry::DestroyRunObject>(entry::kDestroyRunObject)(object, 0);
    RemoveScoreFileSection("BenchDisplay");
    return 0;
}
