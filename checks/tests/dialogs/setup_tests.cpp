// The setup dialog, opened by CreateObject and SelectPopup and worked as an author would.
#include "checks/tests/dialogs/dialog_fixture.h"
#include "checks/tests/support/message_box_record.h"
#include "checks/tests/support/test_pictures.h"

namespace {

using SetupTest = DialogTest;

// Covers only the fields that the defaults fill in; bytes outside them have to be compared by the
// caller. It can run after a dialog closed by OK or by Cancel, since both must leave the same
// values.
void ExpectDefaults(const EditStructure& settings) {
    EXPECT_EQ(settings.count, 10);
    EXPECT_EQ(settings.nameLength, 15);
    EXPECT_EQ(settings.options, 6); // "Show name before score", "Check on start of frame"
    EXPECT_EQ(settings.font.height, 10);
    EXPECT_EQ(settings.font.width, 8);
    EXPECT_EQ(settings.colour, 0x000000FFu);
    EXPECT_EQ(settings.width, 200);
    EXPECT_EQ(settings.height, 150);
    // Goes through the whole table, not just the 10 slots that the count puts in use, so a raised
    // count later meets "Empty" and 0 as well.
    for (int slot = 0; slot < kTableSize; ++slot) {
        EXPECT_STREQ(settings.defaultNames[slot], "Empty") << slot;
        EXPECT_EQ(settings.defaultScores[slot], 0u) << slot;
    }
}

// Runs CreateObject twice over a record full of a marker byte, closing the dialog once with OK and
// once with Cancel. Only the returned value and the host's recorded dialog result may differ
// between the two; the record holds the defaults both times.
TEST_F(SetupTest, NewObjectOpensWithTheDefaultsAndKeepsThemOnOkAndCancel) {
    // Named fields rather than a structured binding: the driving lambda uses them, and clang 14
    // cannot capture a binding.
    struct Closing {
        int button;
        uint32_t result;
    };
    // CreateObject answers 0 for OK and 1 for Cancel. That is not the convention of SelectPopup,
    // which the tests below expect to answer 4 for OK and 0 for Cancel.
    for (const Closing& closing : {Closing{IDOK, 0u}, Closing{IDCANCEL, 1u}}) {
        const int button = closing.button;
        const uint32_t result = closing.result;
        SCOPED_TRACE(button);
        // What the host put into the new record, which the defaults leave alone.
        std::memset(host.settings, 0x5a, sizeof(EditStructure));
        const std::vector<uint8_t> before = Bytes();
        // Without this the second pass would still see the first pass's HostDialogBox call, and
        // the size test of 1 further down would fail.
        ClearRecordedCalls();
        std::string caption, countText, lengthText;
        ScrollState countBar{}, lengthBar{};
        std::vector<bool> ticks;
        std::vector<std::string> shown;
        // The driver copies what it reads into locals because the controls are gone once the call
        // returns. A failed ASSERT in it leaves only the lambda, so the expectations after the
        // call still run, on whatever the locals hold by then.
        const uint32_t returned = CreateObjectDriven([&](DWORD ui) {
            HWND setup = WaitForSetup(ui);
            ASSERT_NE(setup, nullptr);
            caption = WindowText(setup);
            countText = ItemText(setup, IDC_SETUP_COUNT_EDIT);
            lengthText = ItemText(setup, IDC_SETUP_LENGTH_EDIT);
            countBar = ScrollOf(setup, IDC_SETUP_COUNT_SCROLL);
            lengthBar = ScrollOf(setup, IDC_SETUP_LENGTH_SCROLL);
            // The order of the ids fixes the order of the ticks compared later: options 6 is 2 +
            // 4, so the first and third boxes are ticked and the other two are clear.
            for (int id : {IDC_SETUP_NAME_FIRST, IDC_SETUP_HIDE_AT_START, IDC_SETUP_CHECK_AT_START,
                           IDC_SETUP_NAMES_ONLY}) {
                ticks.push_back(Checked(setup, id));
            }
            if (button == IDOK) {
                shown = SaveDialogPicture(setup);
            }
            ClickItem(setup, button);
            EXPECT_TRUE(WaitForWindowGone(setup));
        });
        EXPECT_EQ(returned, result);
        EXPECT_EQ(caption, kSetupCaption);
        EXPECT_EQ(countText, "10");
        EXPECT_EQ(lengthText, "15");
        EXPECT_EQ(countBar, (ScrollState{1, 20, 10, true}));
        EXPECT_EQ(lengthBar, (ScrollState{1, 40, 15, true}));
        EXPECT_EQ(ticks, (std::vector<bool>{true, false, true, false}));
        ExpectDefaults(*host.settings);
        // The header, the font past its width, the style text and the tail are the host's.
        const std::vector<uint8_t> after = Bytes();
        // These are sample offsets from the start of the record, not a comparison of all that the
        // host owns. If a field of the record moves or changes size, they must be worked out
        // again.
        for (size_t at : {size_t{0}, size_t{7}, size_t{18}, size_t{63}, size_t{68}, size_t{107},
                          size_t{1012}, size_t{1019}}) {
            EXPECT_EQ(after[at], before[at]) << at;
        }
        // "Empty" and its zero take bytes 0 to 5, so byte 6 is the first that a plain string copy
        // leaves alone. Clearing the whole name field first would break this.
        EXPECT_EQ(host.settings->defaultNames[0][6], 0x5a) << "bytes behind the name's zero";
        const std::vector<HostCall> dialogs = RecordedCalls("HostDialogBox");
        ASSERT_EQ(dialogs.size(), 1u);
        // The recorder keeps arguments as 32-bit values, hence the casts of the handles. Argument
        // 3 is not checked here.
        EXPECT_EQ(dialogs[0].args[0],
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(module.Handle())));
        EXPECT_EQ(dialogs[0].args[1], 20003u);
        EXPECT_EQ(dialogs[0].args[2], static_cast<uint32_t>(reinterpret_cast<uintptr_t>(editor)));
        EXPECT_EQ(dialogs[0].args[4], 0u);
        EXPECT_EQ(dialogs[0].args[5], 0u);
        EXPECT_EQ(dialogs[0].args[6], 3u);
        // The dialog result is -1 for OK, seen here as unsigned, and 0 for Cancel. CreateObject
        // turns these into its own 0 and 1.
        EXPECT_EQ(dialogs[0].result, button == IDOK ? 0xffffffffu : 0u);
        if (button == IDOK) {
            // Every control of the template, in its order, drawn with its text.
            EXPECT_EQ(shown,
                      (std::vector<std::string>{"OK", "Cancel", "Font", "Options", "Help",
                                                "Show name before score", "Hide on start of frame",
                                                "[ScrollBar]", "[ScrollBar]", "10", "15", "Scores",
                                                "Check on start of frame", "Don't display scores",
                                                "Total Number of names", "Length of a name"}));
        }
    }
}

// A neighbouring command number must return 0 without opening a dialog. It is called directly,
// with no driver, as there should be nothing to work.
TEST_F(SetupTest, SelectPopupOpensTheSetupOnlyForItsCommand) {
    const auto selectPopup = module.Get<entry::SelectPopup>();
    EXPECT_EQ(selectPopup(host.context, 2019, 0, 0, host.settings, 0, 0), 0u);
    EXPECT_TRUE(RecordedCalls("HostDialogBox").empty());
    // 17 differs from the default of 10, so the edit can show it only if the dialog reads the
    // existing record instead of filling in defaults.
    host.settings->count = 17;
    struct Closing {
        int key;
        uint32_t result;
    };
    // Uses the keyboard in place of the buttons: in a dialog Enter acts as OK and Escape as
    // Cancel.
    for (const Closing& closing : {Closing{VK_RETURN, 4u}, Closing{VK_ESCAPE, 0u}}) {
        const int key = closing.key;
        const uint32_t result = closing.result;
        std::string shown;
        const uint32_t returned = SelectPopupDriven(2020, [&](DWORD ui) {
            HWND setup = WaitForSetup(ui);
            ASSERT_NE(setup, nullptr);
            shown = ItemText(setup, IDC_SETUP_COUNT_EDIT);
            PressKey(key);
            EXPECT_TRUE(WaitForWindowGone(setup));
        });
        EXPECT_EQ(returned, result) << key;
        EXPECT_EQ(shown, "17");
    }
    EXPECT_EQ(host.settings->count, 17);
}

// One pair of typed texts with the outcome of pressing OK. The two "after" values are what the
// record must hold at the end, also when the input is refused.
struct TypedCase {
    const char* count;
    const char* nameLength;
    const char* message; // null when accepted
    int16_t countAfter;
    int16_t nameLengthAfter;
};

// The count is tested and stored before the name length is looked at. So "7" with "41" is refused
// for the length, yet leaves 7 in the count, and the later Cancel does not take it back; the
// length stays 15 and the options stay as they were.
TEST_F(SetupTest, TypedNumbersPassTheirRangeTestsOrAreRefusedWithTheirMessage) {
    // The long numbers are picked to land in range if cut to 32 bits: 4294967297 would become 1,
    // -4294967286 would become 10 and 4294967336 would become 40. The accepted "12abc" and " +40"
    // show that leading space, a plus sign and trailing letters are tolerated.
    const TypedCase cases[] = {
        {"0", "15", "Number of scores invalid.", 10, 15},
        {"21", "15", "Number of scores invalid.", 10, 15},
        {"abc", "15", "Number of scores invalid.", 10, 15},
        {"", "15", "Number of scores invalid.", 10, 15},
        // Digit runs past 2^31-1 do not wrap round into the range.
        {"4294967297", "15", "Number of scores invalid.", 10, 15},
        {"-4294967286", "15", "Number of scores invalid.", 10, 15},
        {"7", "41", "Size of name invalid.", 7, 15},
        {"7", "4294967336", "Size of name invalid.", 7, 15},
        {"12abc", " +40", nullptr, 12, 40},
        {"1", "1", nullptr, 1, 1},
    };
    for (const TypedCase& typed : cases) {
        SCOPED_TRACE(std::string(typed.count) + " / " + typed.nameLength);
        // An earlier case may have stored new numbers or options, so each one starts again from
        // 10, 15 and 6.
        FillDefaultSettings(*host.settings);
        // Made anew for each case, and before the dialog opens, so that the single box expected
        // below is this case's own.
        const MessageBoxRecord boxes(module.Handle());
        ASSERT_TRUE(boxes.Applied());
        std::string message = "<none>";
        bool typedIn = false;
        HWND shownSetup = nullptr;
        const uint32_t returned = SelectPopupDriven(2020, [&](DWORD ui) {
            HWND setup = WaitForSetup(ui);
            ASSERT_NE(setup, nullptr);
            shownSetup = setup;
            typedIn = TypeOrFill(setup, IDC_SETUP_COUNT_EDIT, typed.count) &&
                      TypeOrFill(setup, IDC_SETUP_LENGTH_EDIT, typed.nameLength);
            // Changes one tick so that the options tell whether OK got as far as storing them: 6
            // when refused, 2 + 4 + 8 when accepted.
            ClickItem(setup, IDC_SETUP_NAMES_ONLY);
            ClickItem(setup, IDOK);
            if (typed.message != nullptr) {
                // The box has to be answered before the setup dialog is touched again, because a
                // message box disables its owner while it is up.
                message = AnswerMessageBox(ui, setup);
                // The dialog stays open after its message.
                EXPECT_TRUE(IsWindowVisible(setup));
                ClickItem(setup, IDCANCEL);
            }
            EXPECT_TRUE(WaitForWindowGone(setup));
        });
        EXPECT_TRUE(typedIn);
        if (typed.message != nullptr) {
            EXPECT_EQ(returned, 0u);
            // The answer joins text and title with " | ". The title reads "Error" because that is
            // what Windows shows when the caption is null, which the record of the box confirms
            // below.
            EXPECT_EQ(message, std::string(typed.message) + " | Error");
            // Owned by the dialog, an OK button alone (MB_OK, 0), no caption of its own.
            const std::vector<ShownMessageBox> shown = boxes.Shown();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].owner, shownSetup);
            EXPECT_EQ(shown[0].text, typed.message);
            EXPECT_TRUE(shown[0].nullCaption);
            EXPECT_EQ(shown[0].flags, 0u);
            EXPECT_EQ(host.settings->options, 6);
        } else {
            EXPECT_EQ(returned, 4u);
            EXPECT_EQ(host.settings->options, 2 | 4 | 8);
        }
        EXPECT_EQ(host.settings->count, typed.countAfter);
        EXPECT_EQ(host.settings->nameLength, typed.nameLengthAfter);
    }
}

// Starts from 2 + 4 + 0x40 and toggles three boxes: the 2 goes off, 1 and 8 come on, and the
// untouched 4 stays. The result is 1 + 4 + 8; 0x40 belongs to no check box and is dropped on OK.
TEST_F(SetupTest, OptionsAreRebuiltFromTheCheckBoxesAlone) {
    host.settings->options = NameFirst | CheckAtStart | 0x40;
    const uint32_t returned = SelectPopupDriven(2020, [&](DWORD ui) {
        HWND setup = WaitForSetup(ui);
        ASSERT_NE(setup, nullptr);
        for (int id : {IDC_SETUP_NAME_FIRST, IDC_SETUP_HIDE_AT_START, IDC_SETUP_NAMES_ONLY}) {
            ClickItem(setup, id);
        }
        ClickItem(setup, IDOK);
        EXPECT_TRUE(WaitForWindowGone(setup));
    });
    EXPECT_EQ(returned, 4u);
    EXPECT_EQ(host.settings->options, 1 | 4 | 8);
}

// A step on a bar writes straight to the record, without waiting for OK. Cancel therefore returns
// 0 but leaves the last stepped values in place.
TEST_F(SetupTest, ScrollBarsStepTheFieldsAtOnceAndCancelKeepsTheSteps) {
    host.settings->count = 20;
    host.settings->nameLength = 35;
    struct Step {
        int bar;
        ScrollPart part;
        int16_t count;
        int16_t nameLength;
    };
    // Each row starts from the result of the row before, so their order matters. A line is 1 and a
    // page is 10, held within 1 to 20 for the count and 1 to 40 for the length: 20 stays 20 on a
    // line forward, and 35 plus a page stops at 40.
    const Step steps[] = {
        {IDC_SETUP_COUNT_SCROLL, ScrollPart::LineForward, 20, 35},
        {IDC_SETUP_COUNT_SCROLL, ScrollPart::PageBack, 10, 35},
        {IDC_SETUP_COUNT_SCROLL, ScrollPart::LineBack, 9, 35},
        {IDC_SETUP_COUNT_SCROLL, ScrollPart::PageForward, 19, 35},
        {IDC_SETUP_LENGTH_SCROLL, ScrollPart::PageForward, 19, 40},
        {IDC_SETUP_LENGTH_SCROLL, ScrollPart::LineBack, 19, 39},
        {IDC_SETUP_LENGTH_SCROLL, ScrollPart::PageBack, 19, 29},
    };
    const uint32_t returned = SelectPopupDriven(2020, [&](DWORD ui) {
        HWND setup = WaitForSetup(ui);
        ASSERT_NE(setup, nullptr);
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << step.count << " " << step.nameLength);
            ClickScrollPart(setup, step.bar, step.part);
            // Waits on both fields together, which also catches a step that moves the other bar's
            // value.
            EXPECT_TRUE(WaitUntil([&] {
                return host.settings->count == step.count &&
                       host.settings->nameLength == step.nameLength;
            }));
            EXPECT_EQ(WaitForItemText(setup, IDC_SETUP_COUNT_EDIT, std::to_string(step.count)),
                      std::to_string(step.count));
            EXPECT_EQ(ItemText(setup, IDC_SETUP_LENGTH_EDIT), std::to_string(step.nameLength));
            EXPECT_EQ(ScrollOf(setup, IDC_SETUP_COUNT_SCROLL).position, step.count);
            EXPECT_EQ(ScrollOf(setup, IDC_SETUP_LENGTH_SCROLL).position, step.nameLength);
        }
        // From 5 a page left gives 1; a step starts from the field, not from typed text.
        host.settings->count = 5;
        // 5 less a page would be -5, which is held at the minimum of 1.
        ClickScrollPart(setup, IDC_SETUP_COUNT_SCROLL, ScrollPart::PageBack);
        EXPECT_EQ(WaitForItemText(setup, IDC_SETUP_COUNT_EDIT, "1"), "1");
        EXPECT_EQ(host.settings->count, 1);
        // Makes the field and the edit disagree on purpose. A step from the field's 10 gives 11,
        // whereas one from the typed 9 would give 10.
        host.settings->count = 10;
        EXPECT_TRUE(TypeInto(setup, IDC_SETUP_COUNT_EDIT, "9"));
        ClickScrollPart(setup, IDC_SETUP_COUNT_SCROLL, ScrollPart::LineForward);
        EXPECT_EQ(WaitForItemText(setup, IDC_SETUP_COUNT_EDIT, "11"), "11");
        EXPECT_EQ(host.settings->count, 11);
        ClickItem(setup, IDCANCEL);
        EXPECT_TRUE(WaitForWindowGone(setup));
    });
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(host.settings->count, 11);
    EXPECT_EQ(host.settings->nameLength, 29);
}

// While the thumb is held, the edit follows it but the record keeps its old count; letting go
// stores the new one.
TEST_F(SetupTest, DraggingTheThumbShowsThePositionAndStoresItOnRelease) {
    std::string whileDragging;
    int16_t countWhileDragging = 0;
    const uint32_t returned = SelectPopupDriven(2020, [&](DWORD ui) {
        HWND setup = WaitForSetup(ui);
        ASSERT_NE(setup, nullptr);
        HWND bar = Item(setup, IDC_SETUP_COUNT_SCROLL);
        const ThumbTracking tracking(setup, IDC_SETUP_COUNT_EDIT);
        EXPECT_TRUE(tracking.Watching()) << "no watch on the dialog's thread";
        POINT at = ThumbCentre(bar);
        EXPECT_TRUE(Succeeded(MouseDown(bar, at)));
        // Only a first estimate of where 17 lies; the loop below corrects it from what the edit
        // really showed.
        POINT target = PointForPosition(bar, 17);
        // Moves toward the point where the edit shows 17, a pixel at a time at the end, each time
        // by what the edit showed for the point moved to.
        EXPECT_TRUE(Succeeded(MouseMove(bar, target)));
        // The limit of 20 keeps a bar that never shows 17 from hanging the test; the expectation
        // on the dragged text then reports it.
        for (int nudge = 0; nudge < 20; ++nudge) {
            const int shown = std::atoi(tracking.ShownAt(bar, target).c_str());
            if (shown == 17) {
                break;
            }
            // The count bar is horizontal and grows to the right, so a value that is too low moves
            // the pointer right and one that is too high moves it left.
            target.x += shown < 17 ? 1 : -1;
            EXPECT_TRUE(Succeeded(MouseMove(bar, target)));
        }
        // Read from the tracking at the point's place: a late pointer event of the display can
        // still pull the thumb back for a moment while the button is down.
        whileDragging = tracking.ShownAt(bar, target);
        // Must be read before the release, which is what changes the field.
        countWhileDragging = host.settings->count;
        EXPECT_TRUE(Succeeded(ReleaseThumbAt(bar, target)));
        EXPECT_TRUE(WaitUntil([&] { return host.settings->count == 17; }));
        EXPECT_EQ(ScrollOf(setup, IDC_SETUP_COUNT_SCROLL).position, 17);
        ClickItem(setup, IDOK);
        EXPECT_TRUE(WaitForWindowGone(setup));
    });
    EXPECT_EQ(returned, 4u);
    EXPECT_EQ(whileDragging, "17");
    EXPECT_EQ(countWhileDragging, 10) << "the field waits for the release";
    EXPECT_EQ(host.settings->count, 17);
}

TEST_F(SetupTest, HelpPassesTheModuleFileToTheHost) {
    SelectPopupDriven(2020, [&](DWORD ui) {
        HWND setup = WaitForSetup(ui);
        ASSERT_NE(setup, nullptr);
        ClickItem(setup, IDC_DIALOG_HELP);
        // Waits for the host call before cancelling, so that the dialog is not closed ahead of its
        // Help click being handled.
        EXPECT_TRUE(WaitUntil([] { return !RecordedCalls("ShowHelp").empty(); }));
        ClickItem(setup, IDCANCEL);
    });
    char fileName[MAX_PATH] = {};
    GetModuleFileNameA(module.Handle(), fileName, MAX_PATH);
    const std::vector<HostCall> help = RecordedCalls("ShowHelp");
    // The wait above is satisfied by one call or more; this makes sure that a single click asked
    // for help just once.
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].texts.at(0), fileName);
    EXPECT_EQ(help[0].args[1], 1u);
    EXPECT_EQ(help[0].args[2], 1u);
}

} // namespace
