// DisplayRunObject of a 20-row table, once with the rows a new object has ("Empty" and 0) and
// once with rows as a played game leaves them (names of 15 characters, scores of 7 digits).
// First on the stand-in's free services, which return at once, so that what is left is the
// module's own work; then drawing for real into a memory bitmap, beside the same HostGetFont,
// HostDrawText and DeleteObject calls made directly.
//   bench_display.exe [OTHER...]    OTHER: other builds of hiscore.dll beside the same ZELS32.dll
//                                   (default: hiscore_before.dll beside this program, if there
//                                   is one), whose frames on free services are timed in the same
//                                   rounds, with the ratio of this build's own work to each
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

// One build of the module, with an object of its own on the shared host.
struct Side {
    const char* label;
    const LoadedModule& module;
    RunObject* object = nullptr;
    entry::ObjectOnly display = nullptr;
};

// A new object of the side whose table holds the rows given; the cells it draws are checked
// against the rows before anything is timed.
std::vector<Cell> StartSide(Side& side, HostSession& host, const Rows& rows) {
    side.object = host.NewObject();
    if (side.module.Get<entry::CreateRunObject>()(side.object, host.settings, &host.creation) !=
        0) {
        BenchFailed("CreateRunObject");
    }
    side.display = side.module.Get<entry::DisplayRunObject>();
    ClearRecordedCalls();
    if (side.display(side.object) != 0) {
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
    return cells;
}

bool SameCells(const std::vector<Cell>& a, const std::vector<Cell>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (!EqualRect(&a[i].rect, &b[i].rect) || a[i].text != b[i].text ||
            a[i].flags != b[i].flags) {
            return false;
        }
    }
    return a.size() == b.size();
}

void PrintNanoseconds(const char* label, const std::vector<double>& values) {
    std::printf("  %-26s", label);
    PrintSpread("ns", 1.0, SpreadOf(values));
    std::printf("\n");
}

// The frames of each side's object whose table holds the rows given.
void MeasureFrames(std::vector<Side>& sides, HostSession& host, const Rows& rows) {
    FillDefaults(*host.settings, rows);
    RemoveScoreFileSection("BenchDisplay");
    std::vector<Cell> cells;
    for (Side& side : sides) {
        const std::vector<Cell> drawn = StartSide(side, host, rows);
        if (!cells.empty() && !SameCells(drawn, cells)) {
            BenchFailed("both builds draw the same cells");
        }
        cells = drawn;
    }
    const Side& first = sides.front();
    const uint32_t fontServices = host.fontServices;
    const uint32_t displayHandle = host.displayHandle;
    const uint16_t fontHandle = first.object->fontHandle;
    const COLORREF colour = first.object->colour;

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
    std::vector<BenchStep> steps;
    std::vector<const char*> whats;
    for (const Side& side : sides) {
        steps.push_back([&] {
            const bool shown = side.display(side.object) == 0;
            return served.Exactly(41) && shown;
        });
        whats.push_back("DisplayRunObject on free services");
    }
    steps.push_back([&] {
        const bool made = hostCalls();
        return served.Exactly(41) && made;
    });
    whats.push_back("the free calls");
    std::vector<std::vector<double>> ns;
    RotateRounds(kFreeRounds, kFreeFrames, steps, whats, ns);
    const std::vector<double>& floorNs = ns.back();
    const std::string what = std::string("DisplayRunObject, 20 rows ") + rows.what;
    std::printf("%s, per frame, %d rounds of %d\n", what.c_str(), kFreeRounds, kFreeFrames);
    PrintNanoseconds("the free calls alone", floorNs);
    std::vector<std::vector<double>> own;
    for (size_t k = 0; k < sides.size(); ++k) {
        own.push_back(LessFloor(ns[k], floorNs));
        std::printf("  %s:\n", sides[k].label);
        PrintNanoseconds("  module on free services", ns[k]);
        PrintNanoseconds("  module's own work", own[k]);
    }
    for (size_t k = 1; k < sides.size(); ++k) {
        PrintRatio("own work, ", sides[0].label, own[0], sides[k].label, own[k]);
    }
    StandinSetFreeServices(FALSE);

    // The stand-in's record of calls is cleared on both sides alike.
    const auto moduleFrame = [&] {
        ClearRecordedCalls();
        return first.display(first.object) == 0 && StandinCallCount() == 41;
    };
    const auto bareFrame = [&] {
        ClearRecordedCalls();
        return hostCalls();
    };
    std::vector<double> realNs, bareNs;
    AlternateRounds(kRealRounds, kRealFrames, moduleFrame, "DisplayRunObject", realNs, bareFrame,
                    "the bare calls", bareNs);
    ReportRatio((what + ", per frame, drawing, " + first.label).c_str(), kRealRounds, kRealFrames,
                realNs, bareNs);

    for (Side& side : sides) {
        if (side.module.Get<entry::DestroyRunObject>()(side.object, 0) != 0) {
            BenchFailed("DestroyRunObject");
        }
    }
    RemoveScoreFileSection("BenchDisplay");
}

} // namespace

int main(int argc, char** argv) {
    const LoadedModule module = LoadModuleOrExit();
    const OtherBuilds others(argc, argv, module);
    std::vector<Side> sides{{"this build", module}};
    others.EachLoaded([&](const char* label, const LoadedModule& other) {
        sides.push_back({label, other});
    });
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
    MeasureFrames(sides, host, empty);
    MeasureFrames(sides, host, played);
    return 0;
}
