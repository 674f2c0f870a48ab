// The table's drawing, through the host's record of what it was asked to draw, and once for real.
#include <functional>

#include "hosting/automation/picture.h"
#include "hosting/automation/png_file.h"
#include "checks/tests/support/font_request_bytes.h"
#include "checks/tests/runtime/runtime_fixture.h"
#include "checks/tests/support/test_pictures.h"

namespace {

using DrawingTest = RuntimeTest;

struct Cell {
    RECT rect;
    std::string text;
    uint32_t flags;
};

bool operator==(const Cell& a, const Cell& b) {
    return EqualRect(&a.rect, &b.rect) && a.text == b.text && a.flags == b.flags;
}

void PrintTo(const Cell& cell, std::ostream* out) {
    *out << "{" << cell.rect.left << "," << cell.rect.top << "," << cell.rect.right << ","
         << cell.rect.bottom << " '" << cell.text << "' 0x" << std::hex << cell.flags << "}";
}

// What HostDrawText was asked, checking on the way that every call used one font, colour and
// display.
std::vector<Cell> DrawnCells(uint32_t display, uint32_t font, COLORREF colour) {
    std::vector<Cell> cells;
    for (const HostCall& call : RecordedCalls("HostDrawText")) {
        EXPECT_EQ(call.args[0], display);
        EXPECT_EQ(call.args[1], font);
        EXPECT_EQ(call.args[4], colour);
        EXPECT_TRUE(call.hasRect);
        cells.push_back({call.rect, call.texts[0], call.args[5]});
    }
    return cells;
}

struct LayoutCase {
    const char* what;
    uint16_t options;
    // Column edges relative to the table's left; the first column is left-aligned.
    int firstRight, secondLeft, secondRight;
    bool namesFirst;
    bool scores;
};

class LayoutTest : public DrawingTest, public testing::WithParamInterface<LayoutCase> {};

// width 10: quarter 2, so a two-column table ends at 8 and the last 2 pixels stay empty.
TEST_P(LayoutTest, DrawsEachColumnTopToBottomInTableOrder) {
    const LayoutCase& layout = GetParam();
    host.settings->width = 10;
    host.settings->height = 100;
    host.settings->nameLength = 3;
    host.settings->colour = RGB(1, 2, 3);
    host.creation.x = 100;
    host.creation.y = 50;
    host.header->originX = 30;
    host.header->originY = -5;
    // Out of order on purpose: the drawing never sorts. Alexander is cut, Al shown whole.
    SetDefaults(3, {7, 4294967295u, 0}, layout.options);
    std::strcpy(host.settings->defaultNames[0], "Alexander");
    std::strcpy(host.settings->defaultNames[1], "Al");
    RunObject* object = MakeObject();

    EXPECT_EQ(Display(object), 0u);

    const std::vector<HostCall> gets = RecordedCalls("HostGetFont");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].args[0], host.fontServices);
    EXPECT_EQ(gets[0].args[1], object->fontHandle);
    const uint32_t font = gets[0].result;
    ASSERT_NE(font, 0u);
    // The GDI font is gone when the call returns.
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(font))), 0u);
    EXPECT_EQ(CallsNamed("HostCreateFont"), 0u);

    const int left = 70, top = 55; // x - originX, y - originY
    const std::vector<std::string> names = {"Ale", "Al", "E3"};
    const std::vector<std::string> scores = {"7", "4294967295", "0"};
    auto column = [&](bool ofNames, int from, int to, uint32_t flags) {
        std::vector<Cell> cells;
        for (int row = 0; row < 3; ++row) {
            cells.push_back({{left + from, top + row * 33, left + to, top + (row + 1) * 33},
                             ofNames ? names[row] : scores[row],
                             flags});
        }
        return cells;
    };
    std::vector<Cell> expected = column(layout.namesFirst, 0, layout.firstRight, 0x20);
    if (layout.scores) {
        const std::vector<Cell> second =
            column(!layout.namesFirst, layout.secondLeft, layout.secondRight, 0x22);
        expected.insert(expected.end(), second.begin(), second.end());
    }
    EXPECT_EQ(DrawnCells(host.displayHandle, font, RGB(1, 2, 3)), expected);
}

INSTANTIATE_TEST_SUITE_P(Options, LayoutTest,
                         testing::Values(LayoutCase{"ScoreFirst", 0, 2, 2, 8, false, true},
                                         LayoutCase{"NameFirst", NameFirst, 6, 6, 8, true, true},
                                         LayoutCase{"NamesOnly", NamesOnly, 10, 0, 0, true, false},
                                         LayoutCase{"NamesOnlyOverNameFirst", NamesOnly | NameFirst,
                                                    10, 0, 0, true, false}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return info.param.what;
                         });

TEST_F(DrawingTest, RowsAreWholeDivisionsOfTheHeight) {
    struct Case {
        int16_t height;
        int count;
        std::vector<LONG> tops; // the rows' tops; each row ends where the next begins
    };
    for (const Case& c :
         {Case{100, 3, {0, 33, 66, 99}}, Case{2, 4, {0, 0, 0, 0, 0}}, Case{200, 1, {0, 200}}}) {
        host.settings->height = c.height;
        host.settings->width = 200;
        RunObject* object = CreateObject(c.count, {}, NameFirst);
        Display(object);
        const std::vector<HostCall> draws = RecordedCalls("HostDrawText");
        ASSERT_EQ(draws.size(), 2u * c.count) << c.height;
        for (int row = 0; row < c.count; ++row) {
            for (int columnStart : {0, c.count}) {
                EXPECT_EQ(draws[columnStart + row].rect.top, c.tops[row]) << c.height << row;
                EXPECT_EQ(draws[columnStart + row].rect.bottom, c.tops[row + 1]) << c.height;
            }
        }
        // width 200: columns of 150 and 50 that fill the width.
        EXPECT_EQ(draws[0].rect.right, 150);
        EXPECT_EQ(draws[c.count].rect.left, 150);
        EXPECT_EQ(draws[c.count].rect.right, 200);
    }
}

TEST_F(DrawingTest, HiddenObjectOrMissingFontDrawsNothing) {
    RunObject* object = CreateObject(5);
    object->visible = 0;
    EXPECT_EQ(Display(object), 0u);
    EXPECT_TRUE(RecordedCalls().empty());

    object->visible = 1;
    StandinFailGetFont(TRUE);
    EXPECT_EQ(Display(object), 0u);
    EXPECT_EQ(CallsNamed("HostGetFont"), 1u);
    EXPECT_EQ(CallsNamed("HostDrawText"), 0u);

    StandinFailGetFont(FALSE);
    ClearRecordedCalls();
    Display(object); // the next frame tries again
    EXPECT_EQ(CallsNamed("HostDrawText"), 10u);
    EXPECT_EQ(StandinLiveFontEntries(host.fontServices), 1u);
}

// The texts of one frame, cell by cell, as the host was asked to draw them.
std::vector<std::string> FrameTexts(const std::function<uint32_t()>& display) {
    ClearRecordedCalls();
    EXPECT_EQ(display(), 0u);
    std::vector<std::string> texts;
    for (const HostCall& call : RecordedCalls("HostDrawText")) {
        texts.push_back(call.texts[0]);
    }
    return texts;
}

// Frames repeat far more often than the table changes: each frame after a change, by any
// routine, shows the change, and each object its names cut to its own length, whichever object
// drew last.
TEST_F(DrawingTest, EachFrameShowsTheTableAsItStandsForItsOwnNameLength) {
    host.settings->nameLength = 3;
    SetDefaults(3, {30, 20, 10}, NameFirst);
    std::strcpy(host.settings->defaultNames[1], "Bartholomew");
    RunObject* first = MakeObject();
    const auto firstFrame = [&] { return FrameTexts([&] { return Display(first); }); };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(firstFrame(), (Texts{"E1", "Bar", "E3", "30", "20", "10"}));
    EXPECT_EQ(firstFrame(), (Texts{"E1", "Bar", "E3", "30", "20", "10"}));

    Action(9, first, 25, Address("Alexander")); // "Insert a hiscore"
    EXPECT_EQ(firstFrame(), (Texts{"E1", "Ale", "Bar", "30", "25", "20"}));
    Action(4, first, 1, Address("Zo")); // "Change one name"
    EXPECT_EQ(firstFrame(), (Texts{"Zo", "Ale", "Bar", "30", "25", "20"}));
    Action(5, first, 3, 4294967295u); // "Change one score"
    EXPECT_EQ(firstFrame(), (Texts{"Zo", "Ale", "Bar", "30", "25", "4294967295"}));

    // A second object, of longer names and more entries, loads the table afresh from the score
    // file, which holds nothing yet: both draw the defaults.
    host.settings->nameLength = 6;
    host.settings->count = 4;
    RunObject* second = MakeObject();
    const auto secondFrame = [&] { return FrameTexts([&] { return Display(second); }); };
    EXPECT_EQ(secondFrame(), (Texts{"E1", "Bartho", "E3", "E4", "30", "20", "10", "0"}));
    EXPECT_EQ(firstFrame(), (Texts{"E1", "Bar", "E3", "30", "20", "10"}));
    Action(9, second, 15, Address("Alexander"));
    EXPECT_EQ(secondFrame(), (Texts{"E1", "Bartho", "Alexan", "E3", "30", "20", "15", "10"}));
    EXPECT_EQ(firstFrame(), (Texts{"E1", "Bar", "Ale", "30", "20", "15"}));
    EXPECT_EQ(secondFrame(), (Texts{"E1", "Bartho", "Alexan", "E3", "30", "20", "15", "10"}));

    Action(3, first); // "Reset the hiscores": the defaults again
    EXPECT_EQ(firstFrame(), (Texts{"E1", "Bar", "E3", "30", "20", "10"}));
    EXPECT_EQ(secondFrame(), (Texts{"E1", "Bartho", "E3", "E4", "30", "20", "10", "0"}));
}

class EditorDisplayTest : public DrawingTest {
  protected:
    void Draw() {
        EditorDrawContext context{};
        context.fontServices = host.fontServices;
        context.displayHandle = host.displayHandle;
        const int32_t place[4] = {-12, 40, 999, 999};
        module.Get<entry::EditorDisplay>()(&context, 0, 0, host.settings, place);
    }
};

TEST_F(EditorDisplayTest, DrawsTheDefaultsAtThePlaceWithAFontOfItsOwn) {
    EditStructure& settings = *host.settings;
    FillDefaultSettings(settings);
    settings.count = 2;
    settings.options = HideAtStart; // ignored by the preview
    settings.width = 103;
    settings.height = 20;
    settings.defaultScores[1] = 4294967295u;
    std::strcpy(settings.styleText, "Italic");
    std::strcpy(settings.font.faceName, "Courier");
    host.header->originX = 500; // the run-time origin plays no part
    Draw();

    std::vector<std::string> order;
    for (const HostCall& call : RecordedCalls()) {
        order.push_back(call.name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"HostCreateFont", "HostGetFont", "HostDrawText",
                                               "HostDrawText", "HostDrawText", "HostDrawText",
                                               "HostDeleteFont"}));
    const HostCall create = RecordedCalls("HostCreateFont")[0];
    EXPECT_EQ(create.args[0], host.fontServices);
    EXPECT_EQ(create.args[1], 0x101u);
    EXPECT_EQ(create.blob, FontRequestBytes(&settings.font, "Italic"));
    const uint32_t font = RecordedCalls("HostGetFont")[0].result;
    // quarter 25: scores 0..25 left-aligned, names 25..100 right-aligned, 3 pixels left empty.
    EXPECT_EQ(DrawnCells(host.displayHandle, font, 0x000000ff),
              (std::vector<Cell>{{{-12, 40, 13, 50}, "0", 0x20},
                                 {{-12, 50, 13, 60}, "4294967295", 0x20},
                                 {{13, 40, 88, 50}, "Empty", 0x22},
                                 {{13, 50, 88, 60}, "Empty", 0x22}}));
    EXPECT_EQ(RecordedCalls("HostDeleteFont")[0].args[1], create.result);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(font))), 0u);
    EXPECT_EQ(StandinLiveFontEntries(host.fontServices), 0u);
}

TEST_F(EditorDisplayTest, FailedFontDrawsNothingAndReleasesWhatWasMade) {
    StandinFailCreateFont(TRUE);
    Draw();
    EXPECT_EQ(CallsNamed("HostCreateFont"), 1u);
    EXPECT_EQ(CallsNamed("HostGetFont"), 0u);
    EXPECT_EQ(CallsNamed("HostDeleteFont"), 0u);
    EXPECT_EQ(CallsNamed("HostDrawText"), 0u);

    StandinFailCreateFont(FALSE);
    StandinFailGetFont(TRUE);
    ClearRecordedCalls();
    Draw();
    EXPECT_EQ(CallsNamed("HostDeleteFont"), 1u);
    EXPECT_EQ(CallsNamed("HostDrawText"), 0u);
    EXPECT_EQ(StandinLiveFontEntries(host.fontServices), 0u);
}

// Drawn for real into a bitmap: the object's font, colour and rectangles must all be right for
// the text to land in the first cell in red and nowhere outside the object.
TEST_F(DrawingTest, RendersTheTableInsideItsRectangle) {
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF red = RGB(220, 0, 0);
    DrawingSurface surface(320, 240, white);
    host.SetDisplay(surface.dc, nullptr);
    host.settings->font.height = -16;
    host.settings->font.width = 0;
    host.settings->font.weight = 700;
    host.settings->font.quality = NONANTIALIASED_QUALITY;
    host.settings->colour = red;
    host.settings->width = 200;
    host.settings->height = 150;
    host.settings->nameLength = 15;
    host.creation.x = 80;
    host.creation.y = 60;
    host.header->originX = 20;
    host.header->originY = 20;
    SetDefaults(5, {5000, 4000, 300, 20, 1}, NameFirst);
    std::strcpy(host.settings->defaultNames[0], "Annabel");
    RunObject* object = MakeObject();
    Display(object);
    ASSERT_TRUE(SavePng(surface.bitmap, TestPicturePath()));

    const RECT table{60, 40, 260, 190};    // x - originX, y - originY, width 200, height 150
    const RECT firstCell{60, 40, 210, 70}; // names, 3 quarters wide, one row of 30
    int redInFirstCell = 0;
    int markedOutside = 0;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            const COLORREF pixel = surface.At(x, y);
            const POINT point{x, y};
            if (pixel == red && PtInRect(&firstCell, point)) {
                ++redInFirstCell;
            }
            if (pixel != white && !PtInRect(&table, point)) {
                ++markedOutside;
            }
        }
    }
    EXPECT_GT(redInFirstCell, 20);
    EXPECT_EQ(markedOutside, 0);
}

} // namespace
