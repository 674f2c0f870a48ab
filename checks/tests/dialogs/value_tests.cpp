// The value dialog, opened by a double-click on a score, with its edit box and its slider.
#include "checks/tests/dialogs/dialog_fixture.h"
#include "checks/tests/support/test_pictures.h"

namespace {

class ValueTest : public DialogTest {
  protected:
    // Opens the value dialog on the score row and hands it to the step; once the step has
    // closed it, gives what the score row shows.
    std::string WithValueDialog(int row, const std::function<void(HWND)>& step) {
        std::string shown = "<not reached>";
        SelectPopupDriven(2020, [&](DWORD ui) {
            HWND setup = WaitForSetup(ui);
            ASSERT_NE(setup, nullptr);
            HWND scores = OpenScores(ui, setup);
            ASSERT_NE(scores, nullptr);
            ClickRow(scores, IDC_SCORES_SCORE_LIST, row, true);
            HWND value = WaitForOwnedDialog(ui, scores, kValueCaption);
            ASSERT_NE(value, nullptr);
            BringToFront(value);
            step(value);
            EXPECT_TRUE(WaitForWindowGone(value));
            EXPECT_EQ(ListSelection(scores, IDC_SCORES_SCORE_LIST), row);
            shown = ListRows(scores, IDC_SCORES_SCORE_LIST).at(static_cast<size_t>(row));
            ClickItem(scores, IDOK);
            EXPECT_TRUE(WaitForWindowGone(scores));
            BringToFront(setup);
            ClickItem(setup, IDCANCEL);
        });
        return shown;
    }

    static int SliderAt(HWND value) { return ScrollOf(value, IDC_VALUE_SLIDER).position; }
};

TEST_F(ValueTest, OpensAtZeroWhateverTheRowHolds) {
    host.settings->defaultScores[3] = 777;
    std::string edit;
    ScrollState slider{};
    std::vector<std::string> shown;
    const std::string row = WithValueDialog(3, [&](HWND value) {
        edit = ItemText(value, IDC_VALUE_EDIT);
        slider = ScrollOf(value, IDC_VALUE_SLIDER);
        shown = SaveDialogPicture(value);
        ClickItem(value, IDCANCEL);
    });
    EXPECT_EQ(edit, "0");
    EXPECT_EQ(slider, (ScrollState{0, 500, 0, true}));
    EXPECT_EQ(row, "777") << "Cancel changes nothing";
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "0", "[ScrollBar]", "Please enter value :", "[Button]", "OK", "Cancel"}));
    EXPECT_EQ(host.settings->defaultScores[3], 777u);
}

struct TypedValue {
    const char* typed;
    const char* shown;
    int slider;
};

TEST_F(ValueTest, TypedTextCountsOnceTheEditLosesTheFocusClamped) {
    const TypedValue cases[] = {
        {"12345678", "10000000", 500},
        {"-5", "0", 0},
        {"abc", "0", 0},
        {"20", "20", 1},
        {"5000x", "5000", 250},
        // Digit runs past 2^31-1 do not wrap round to a negative number.
        {"3000000000", "10000000", 500},
        {"4294967301", "10000000", 500},
        // A negative run is below the minimum, however long it is.
        {"-99999999999", "0", 0},
        {"-2147483648", "0", 0},
        {"-2147483647", "0", 0},
    };
    for (const TypedValue& value : cases) {
        SCOPED_TRACE(value.typed);
        std::string whileTyping, afterLeaving;
        int sliderWhileTyping = -1, sliderAfter = -1;
        const std::string row = WithValueDialog(0, [&](HWND dialog) {
            EXPECT_TRUE(TypeOrFill(dialog, IDC_VALUE_EDIT, value.typed));
            whileTyping = ItemText(dialog, IDC_VALUE_EDIT);
            sliderWhileTyping = SliderAt(dialog);
            PressKey(VK_TAB);
            afterLeaving = WaitForItemText(dialog, IDC_VALUE_EDIT, value.shown);
            sliderAfter = SliderAt(dialog);
            ClickItem(dialog, IDOK);
        });
        EXPECT_EQ(whileTyping, value.typed);
        EXPECT_EQ(sliderWhileTyping, 0) << "typing alone changes nothing";
        EXPECT_EQ(afterLeaving, value.shown);
        EXPECT_EQ(sliderAfter, value.slider);
        EXPECT_EQ(row, value.shown);
    }
}

TEST_F(ValueTest, OkAndEnterRightAfterTypingGiveTheTypedNumberClamped) {
    struct Ending {
        const char* typed;
        bool enter;
        const char* row;
    };
    const Ending endings[] = {
        {"20", false, "20"},
        {"123", true, "123"},
        {"99999999", true, "10000000"},
        {"3000000000", true, "10000000"},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.typed);
        const std::string row = WithValueDialog(1, [&](HWND dialog) {
            EXPECT_TRUE(TypeOrFill(dialog, IDC_VALUE_EDIT, ending.typed));
            EXPECT_EQ(FocusOf(dialog), Item(dialog, IDC_VALUE_EDIT));
            if (ending.enter) {
                PressKey(VK_RETURN);
            } else {
                ClickItem(dialog, IDOK);
            }
        });
        EXPECT_EQ(row, ending.row);
    }
}

TEST_F(ValueTest, TheSliderStepsInValueUnitsAndItsThumbFollowsTheValue) {
    std::vector<std::pair<std::string, int>> seen;
    const std::string row = WithValueDialog(2, [&](HWND dialog) {
        auto note = [&] { seen.emplace_back(ItemText(dialog, IDC_VALUE_EDIT), SliderAt(dialog)); };
        auto wait = [&](const char* text) {
            WaitForItemText(dialog, IDC_VALUE_EDIT, text);
            note();
        };
        // Left of 0 stays 0.
        ClickScrollPart(dialog, IDC_VALUE_SLIDER, ScrollPart::LineBack);
        ClickScrollPart(dialog, IDC_VALUE_SLIDER, ScrollPart::LineForward);
        wait("1");
        ClickScrollPart(dialog, IDC_VALUE_SLIDER, ScrollPart::PageForward);
        wait("11");
        for (int i = 0; i < 10; ++i) {
            ClickScrollPart(dialog, IDC_VALUE_SLIDER, ScrollPart::LineForward);
        }
        wait("21");
        // The thumb codes as the bar sends them: tracking maps the position into the range,
        // the release changes nothing.
        HWND slider = Item(dialog, IDC_VALUE_SLIDER);
        SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 250),
                     reinterpret_cast<LPARAM>(slider));
        note();
        SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100),
                     reinterpret_cast<LPARAM>(slider));
        note();
        ClickScrollPart(dialog, IDC_VALUE_SLIDER, ScrollPart::PageBack);
        wait("4990");
        ClickScrollPart(dialog, IDC_VALUE_SLIDER, ScrollPart::LineBack);
        wait("4989");
        ClickScrollPart(dialog, IDC_VALUE_SLIDER, ScrollPart::PageForward);
        wait("4999");
        ClickScrollPart(dialog, IDC_VALUE_SLIDER, ScrollPart::LineForward);
        wait("5000");
        // A real drag: every value that tracking gives is a multiple of 20, the thumb's place.
        const POINT from = ThumbCentre(slider);
        const POINT to{from.x + 40, from.y};
        {
            ThumbTracking tracking(dialog, IDC_VALUE_EDIT);
            EXPECT_TRUE(tracking.Watching()) << "no watch on the dialog's thread";
            EXPECT_TRUE(Succeeded(MouseDown(slider, from)));
            EXPECT_TRUE(Succeeded(MouseMove(slider, to)));
            const std::string whileDragging = tracking.ShownAt(slider, to);
            EXPECT_TRUE(Succeeded(ReleaseThumbAt(slider, to)));
            // Letting go keeps the value that tracking gave last, at the point of the release.
            EXPECT_TRUE(WaitUntil([&] { return SliderAt(dialog) != 250; }))
                << "tracking went " << tracking.Trail(slider);
            EXPECT_EQ(ItemText(dialog, IDC_VALUE_EDIT), tracking.Last(slider).shown);
            EXPECT_EQ(ItemText(dialog, IDC_VALUE_EDIT), whileDragging)
                << "tracking went " << tracking.Trail(slider) << "; let go at " << to.x << ","
                << to.y;
            const int dragged = std::atoi(whileDragging.c_str());
            EXPECT_GT(dragged, 5000);
            EXPECT_EQ(dragged % 20, 0);
            EXPECT_EQ(SliderAt(dialog), dragged / 20);
        }
        // Back to 5000 for the row.
        SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 250),
                     reinterpret_cast<LPARAM>(slider));
        ClickItem(dialog, IDOK);
    });
    const std::vector<std::pair<std::string, int>> expected = {
        {"1", 0},      {"11", 0},     {"21", 1},     {"5000", 250}, {"5000", 250},
        {"4990", 249}, {"4989", 249}, {"4999", 249}, {"5000", 250},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(row, "5000");
}

} // namespace
