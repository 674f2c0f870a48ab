// The default scores dialog and the name and value dialogs, reached from the setup dialog's
// "Scores" button and worked as an author would.
#include "checks/tests/dialogs/dialog_fixture.h"
#include "checks/tests/support/test_pictures.h"
#include "checks/tests/support/message_box_record.h"

namespace {

class ScoresTest : public DialogTest {
  protected:
    // Runs the setup dialog from the popup menu, opens "Scores", and gives the driver both.
    uint32_t WithScores(const std::function<void(DWORD, HWND, HWND)>& driver) {
        return SelectPopupDriven(2020, [&](DWORD ui) {
            HWND setup = WaitForSetup(ui);
            ASSERT_NE(setup, nullptr);
            HWND scores = OpenScores(ui, setup);
            ASSERT_NE(scores, nullptr);
            driver(ui, setup, scores);
        });
    }

    // Closes the scores dialog with the button, then the setup dialog with OK.
    static void CloseBoth(HWND setup, HWND scores, int scoresButton) {
        ClickItem(scores, scoresButton);
        EXPECT_TRUE(WaitForWindowGone(scores));
        EXPECT_TRUE(IsWindowVisible(setup)) << "the setup dialog stays open";
        BringToFront(setup);
        ClickItem(setup, IDOK);
        EXPECT_TRUE(WaitForWindowGone(setup));
    }

    void NameSlots() {
        for (int slot = 0; slot < kTableSize; ++slot) {
            std::snprintf(host.settings->defaultNames[slot], kNameBytes, "Player %d", slot);
            host.settings->defaultScores[slot] = 1000u * static_cast<uint32_t>(slot);
        }
        host.settings->defaultScores[0] = 4294967295u;
    }
};

std::vector<std::string> Rows(const char* prefix, int count) {
    std::vector<std::string> rows;
    for (int row = 0; row < count; ++row) {
        rows.push_back(prefix + std::to_string(row));
    }
    return rows;
}

TEST_F(ScoresTest, OpensWithTheFirstCountRowsAndTheSharedScrollBar) {
    struct Opening {
        int16_t count;
        ScrollState bar;
    };
    const Opening openings[] = {
        {10, {0, 0, 0, false}},
        {14, {0, 0, 0, false}},
        {15, {0, 1, 0, true}},
        {20, {0, 6, 0, true}},
    };
    NameSlots();
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.count);
        host.settings->count = opening.count;
        std::vector<std::string> names, scores;
        ScrollState bar{};
        int tops[2] = {-1, -1};
        std::string caption;
        WithScores([&](DWORD, HWND setup, HWND dialog) {
            caption = WindowText(dialog);
            names = ListRows(dialog, IDC_SCORES_NAME_LIST);
            scores = ListRows(dialog, IDC_SCORES_SCORE_LIST);
            bar = ScrollOf(dialog, IDC_SCORES_ROW_SCROLL);
            tops[0] = ListTop(dialog, IDC_SCORES_NAME_LIST);
            tops[1] = ListTop(dialog, IDC_SCORES_SCORE_LIST);
            CloseBoth(setup, dialog, IDCANCEL);
        });
        EXPECT_EQ(caption, kSetupCaption);
        EXPECT_EQ(names, Rows("Player ", opening.count));
        ASSERT_EQ(scores.size(), static_cast<size_t>(opening.count));
        EXPECT_EQ(scores[0], "4294967295");
        EXPECT_EQ(scores[opening.count - 1], std::to_string(1000 * (opening.count - 1)));
        EXPECT_EQ(bar.enabled, opening.bar.enabled);
        if (opening.bar.enabled) {
            EXPECT_EQ(bar, opening.bar);
        }
        EXPECT_EQ(tops[0], 0);
        EXPECT_EQ(tops[1], 0);
    }
}

TEST_F(ScoresTest, PictureOfTheDefaultScores) {
    std::vector<std::string> shown;
    WithScores([&](DWORD, HWND setup, HWND scores) {
        EXPECT_EQ(ListRows(scores, IDC_SCORES_NAME_LIST), std::vector<std::string>(10, "Empty"));
        shown = SaveDialogPicture(scores);
        CloseBoth(setup, scores, IDOK);
    });
    // The buttons, the group box, the ten rows of each list (all of them fit) and the scroll bar.
    std::vector<std::string> expected = {"OK", "Cancel", "Scores", "Help"};
    expected.insert(expected.end(), 10, "Empty");
    expected.insert(expected.end(), 10, "0");
    expected.push_back("[ScrollBar]");
    EXPECT_EQ(shown, expected);
}

TEST_F(ScoresTest, TheScrollBarMovesBothListsPageUpTwoPageDownThree) {
    host.settings->count = 20;
    struct Step {
        ScrollPart part;
        int top;
    };
    const Step steps[] = {
        {ScrollPart::PageForward, 3}, {ScrollPart::PageForward, 6}, {ScrollPart::PageBack, 4},
        {ScrollPart::LineForward, 5}, {ScrollPart::LineForward, 6}, {ScrollPart::LineForward, 6},
        {ScrollPart::PageBack, 4},    {ScrollPart::PageBack, 2},    {ScrollPart::LineBack, 1},
        {ScrollPart::LineBack, 0},    {ScrollPart::LineBack, 0},
    };
    WithScores([&](DWORD, HWND setup, HWND scores) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.top);
            ClickScrollPart(scores, IDC_SCORES_ROW_SCROLL, step.part);
            EXPECT_TRUE(WaitUntil([&] {
                return ScrollOf(scores, IDC_SCORES_ROW_SCROLL).position == step.top &&
                       ListTop(scores, IDC_SCORES_NAME_LIST) == step.top &&
                       ListTop(scores, IDC_SCORES_SCORE_LIST) == step.top;
            }));
        }
        // Thumb codes, as the bar sends them while it is dragged and when it is let go.
        HWND bar = Item(scores, IDC_SCORES_ROW_SCROLL);
        for (const auto& [code, top] : {std::pair{SB_THUMBTRACK, 5}, std::pair{SB_THUMBPOSITION, 2},
                                        std::pair{SB_ENDSCROLL, 2}}) {
            SendMessageA(scores, WM_VSCROLL, MAKEWPARAM(code, top == 2 ? 2 : 5),
                         reinterpret_cast<LPARAM>(bar));
            EXPECT_EQ(ScrollOf(scores, IDC_SCORES_ROW_SCROLL).position, top) << code;
            EXPECT_EQ(ListTop(scores, IDC_SCORES_NAME_LIST), top) << code;
            EXPECT_EQ(ListTop(scores, IDC_SCORES_SCORE_LIST), top) << code;
        }
        // A real drag of the thumb to the end.
        RECT client{};
        GetClientRect(bar, &client);
        const POINT from = ThumbCentre(bar);
        EXPECT_TRUE(Succeeded(MouseDown(bar, from)));
        // A person's drag is a run of moves, and the bar's tracking can let the first move after
        // the press go by: the drag goes on a pixel at a time until the lists follow. A move has
        // been handled, and the lists scrolled by it, once MouseMove returns, so the lists are
        // read then: a late pointer event of the display can still pull the thumb back to where
        // it was pressed while the button is down, which the release's own move puts right.
        POINT to{from.x, client.bottom - 2};
        EXPECT_TRUE(Succeeded(MouseMove(bar, to)));
        int followed = ListTop(scores, IDC_SCORES_SCORE_LIST);
        for (int more = 0; more < 3 && followed != 6; ++more) {
            --to.y;
            EXPECT_TRUE(Succeeded(MouseMove(bar, to)));
            followed = ListTop(scores, IDC_SCORES_SCORE_LIST);
        }
        EXPECT_EQ(followed, 6);
        EXPECT_TRUE(Succeeded(ReleaseThumbAt(bar, to)));
        EXPECT_TRUE(
            WaitUntil([&] { return ScrollOf(scores, IDC_SCORES_ROW_SCROLL).position == 6; }));
        EXPECT_EQ(ListTop(scores, IDC_SCORES_NAME_LIST), 6);
        CloseBoth(setup, scores, IDCANCEL);
    });
}

TEST_F(ScoresTest, OneRowIsSelectedInBothListsTogether) {
    WithScores([&](DWORD, HWND setup, HWND scores) {
        ClickRow(scores, IDC_SCORES_NAME_LIST, 2, false);
        EXPECT_TRUE(WaitUntil([&] { return ListSelection(scores, IDC_SCORES_NAME_LIST) == 2; }));
        ClickRow(scores, IDC_SCORES_SCORE_LIST, 4, false);
        EXPECT_TRUE(WaitUntil([&] { return ListSelection(scores, IDC_SCORES_SCORE_LIST) == 4; }));
        EXPECT_EQ(ListSelection(scores, IDC_SCORES_NAME_LIST), -1);
        ClickRow(scores, IDC_SCORES_NAME_LIST, 1, false);
        EXPECT_TRUE(WaitUntil([&] { return ListSelection(scores, IDC_SCORES_NAME_LIST) == 1; }));
        EXPECT_EQ(ListSelection(scores, IDC_SCORES_SCORE_LIST), -1);
        CloseBoth(setup, scores, IDCANCEL);
    });
}

TEST_F(ScoresTest, ADoubleClickWithoutAShownSelectedRowOpensNothing) {
    host.settings->count = 5;
    const std::vector<uint8_t> before = Bytes();
    WithScores([&](DWORD, HWND setup, HWND scores) {
        HWND scoreList = Item(scores, IDC_SCORES_SCORE_LIST);
        // A click on a name clears the score list's selection; the list then reports a
        // double-click with no row selected.
        ClickRow(scores, IDC_SCORES_NAME_LIST, 1, false);
        EXPECT_TRUE(WaitUntil([&] { return ListSelection(scores, IDC_SCORES_NAME_LIST) == 1; }));
        ASSERT_EQ(ListSelection(scores, IDC_SCORES_SCORE_LIST), -1);
        DWORD_PTR answered = 0;
        EXPECT_NE(SendMessageTimeoutA(
                      scores, WM_COMMAND, MAKEWPARAM(IDC_SCORES_SCORE_LIST, LBN_DBLCLK),
                      reinterpret_cast<LPARAM>(scoreList), SMTO_NORMAL, kWindowWait, &answered),
                  0)
            << "a dialog opened";
        // A row selected beyond the rows shown is no row either.
        SendMessageA(Item(scores, IDC_SCORES_NAME_LIST), LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>("extra"));
        SendMessageA(Item(scores, IDC_SCORES_NAME_LIST), LB_SETCURSEL, 5, 0);
        EXPECT_NE(SendMessageTimeoutA(scores, WM_COMMAND,
                                      MAKEWPARAM(IDC_SCORES_NAME_LIST, LBN_DBLCLK),
                                      reinterpret_cast<LPARAM>(Item(scores, IDC_SCORES_NAME_LIST)),
                                      SMTO_NORMAL, kWindowWait, &answered),
                  0)
            << "a dialog opened";
        SendMessageA(Item(scores, IDC_SCORES_NAME_LIST), LB_DELETESTRING, 5, 0);
        // A real double-click below the last row, then a click on a row: the click is taken
        // only once the double-click has been handled, and no dialog stands in its way.
        RECT client{};
        GetClientRect(scoreList, &client);
        EXPECT_TRUE(ClickAt(scoreList, POINT{client.right / 2, client.bottom - 4}, 2));
        ClickRow(scores, IDC_SCORES_NAME_LIST, 3, false);
        EXPECT_TRUE(WaitUntil([&] { return ListSelection(scores, IDC_SCORES_NAME_LIST) == 3; }));
        CloseBoth(setup, scores, IDOK);
    });
    for (const HostCall& call : RecordedCalls("HostDialogBox.open")) {
        EXPECT_NE(call.args[0], 20005u);
        EXPECT_NE(call.args[0], 20007u);
    }
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ScoresTest, TheNameDialogTakesNamesOfUpToFortyCharacters) {
    NameSlots();
    const std::string forty(40, 'i');
    const std::string fortyOne(41, 'i');
    std::string caption, shown, message, keptText;
    std::vector<std::string> rowsAfter;
    const MessageBoxRecord boxes(module.Handle());
    ASSERT_TRUE(boxes.Applied());
    HWND shownName = nullptr;
    std::vector<std::string> nameShown;
    WithScores([&](DWORD ui, HWND setup, HWND scores) {
        // Refused, then accepted, in one opening of the name dialog.
        ClickRow(scores, IDC_SCORES_NAME_LIST, 2, true);
        HWND name = WaitForOwnedDialog(ui, scores, kNameCaption);
        ASSERT_NE(name, nullptr);
        shownName = name;
        BringToFront(name);
        caption = WindowText(name);
        shown = ItemText(name, IDC_NAME_EDIT);
        nameShown = SaveDialogPicture(name);
        EXPECT_TRUE(TypeInto(name, IDC_NAME_EDIT, fortyOne.c_str()));
        ClickItem(name, IDOK);
        message = AnswerMessageBox(ui, name);
        keptText = ItemText(name, IDC_NAME_EDIT);
        EXPECT_TRUE(TypeInto(name, IDC_NAME_EDIT, forty.c_str()));
        PressKey(VK_RETURN);
        EXPECT_TRUE(WaitForWindowGone(name));
        EXPECT_EQ(ListSelection(scores, IDC_SCORES_NAME_LIST), 2);

        // An empty name is a name; Cancel keeps the old one and still reselects the row.
        ClickRow(scores, IDC_SCORES_NAME_LIST, 4, true);
        name = WaitForOwnedDialog(ui, scores, kNameCaption);
        ASSERT_NE(name, nullptr);
        BringToFront(name);
        EXPECT_TRUE(TypeInto(name, IDC_NAME_EDIT, ""));
        ClickItem(name, IDOK);
        EXPECT_TRUE(WaitForWindowGone(name));
        ClickRow(scores, IDC_SCORES_NAME_LIST, 5, true);
        name = WaitForOwnedDialog(ui, scores, kNameCaption);
        ASSERT_NE(name, nullptr);
        BringToFront(name);
        EXPECT_TRUE(TypeInto(name, IDC_NAME_EDIT, "Not kept"));
        ClickItem(name, IDCANCEL);
        EXPECT_TRUE(WaitForWindowGone(name));
        EXPECT_EQ(ListSelection(scores, IDC_SCORES_NAME_LIST), 5);

        rowsAfter = ListRows(scores, IDC_SCORES_NAME_LIST);
        // Nothing reaches the record before OK.
        EXPECT_STREQ(host.settings->defaultNames[2], "Player 2");
        CloseBoth(setup, scores, IDOK);
    });
    EXPECT_EQ(caption, kNameCaption);
    EXPECT_EQ(shown, "Player 2");
    EXPECT_EQ(nameShown, (std::vector<std::string>{"OK", "Cancel", "Name", "Help", "Player 2"}));
    EXPECT_EQ(message, "Name too long. | Error");
    // Owned by the name dialog, an OK button alone (MB_OK, 0), no caption of its own.
    const std::vector<ShownMessageBox> boxesShown = boxes.Shown();
    ASSERT_EQ(boxesShown.size(), 1u);
    EXPECT_EQ(boxesShown[0].owner, shownName);
    EXPECT_EQ(boxesShown[0].text, "Name too long.");
    EXPECT_TRUE(boxesShown[0].nullCaption);
    EXPECT_EQ(boxesShown[0].flags, 0u);
    EXPECT_EQ(keptText, fortyOne);
    std::vector<std::string> expected = Rows("Player ", 10);
    expected[2] = forty;
    expected[4] = "";
    EXPECT_EQ(rowsAfter, expected);
    EXPECT_EQ(host.settings->defaultNames[2], forty);
    EXPECT_EQ(host.settings->defaultNames[2][40], '\0');
    EXPECT_STREQ(host.settings->defaultNames[4], "");
    EXPECT_STREQ(host.settings->defaultNames[5], "Player 5");
}

TEST_F(ScoresTest, CancelLeavesTheDefaultsAndOkWritesAllTwentySlots) {
    NameSlots();
    host.settings->count = 5;
    EditStructure expected = *host.settings;
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        WithScores([&](DWORD ui, HWND setup, HWND scores) {
            ClickRow(scores, IDC_SCORES_NAME_LIST, 0, true);
            HWND name = WaitForOwnedDialog(ui, scores, kNameCaption);
            ASSERT_NE(name, nullptr);
            BringToFront(name);
            EXPECT_TRUE(TypeInto(name, IDC_NAME_EDIT, "Ann"));
            PressKey(VK_RETURN);
            EXPECT_TRUE(WaitForWindowGone(name));
            EXPECT_EQ(ListRows(scores, IDC_SCORES_NAME_LIST)[0], "Ann");
            CloseBoth(setup, scores, button);
        });
        if (button == IDOK) {
            std::strcpy(expected.defaultNames[0], "Ann");
        }
        EXPECT_EQ(std::memcmp(host.settings, &expected, sizeof expected), 0);
    }
}

// A damaged game file's names may lack their zero: the lists and the name dialog show the first
// 40 characters, and OK writes every byte back as it found it.
TEST_F(ScoresTest, NamesWithoutTheirZeroShowFortyCharactersAndComeBackWhole) {
    host.settings->count = 3;
    for (int slot = 0; slot < kTableSize; ++slot) {
        std::memset(host.settings->defaultNames[slot], 'a' + slot, kNameBytes);
    }
    const EditStructure before = *host.settings;
    std::vector<std::string> rows;
    std::string shown;
    WithScores([&](DWORD ui, HWND setup, HWND scores) {
        rows = ListRows(scores, IDC_SCORES_NAME_LIST);
        ClickRow(scores, IDC_SCORES_NAME_LIST, 1, true);
        HWND name = WaitForOwnedDialog(ui, scores, kNameCaption);
        ASSERT_NE(name, nullptr);
        BringToFront(name);
        shown = ItemText(name, IDC_NAME_EDIT);
        ClickItem(name, IDCANCEL);
        EXPECT_TRUE(WaitForWindowGone(name));
        EXPECT_EQ(ListRows(scores, IDC_SCORES_NAME_LIST)[1], std::string(40, 'b'));
        CloseBoth(setup, scores, IDOK);
    });
    const std::vector<std::string> expected = {std::string(40, 'a'), std::string(40, 'b'),
                                               std::string(40, 'c')};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(shown, std::string(40, 'b'));
    EXPECT_EQ(
        std::memcmp(host.settings->defaultNames, before.defaultNames, sizeof before.defaultNames),
        0);
}

TEST_F(ScoresTest, HelpInTheScoresAndNameDialogs) {
    WithScores([&](DWORD ui, HWND setup, HWND scores) {
        ClickItem(scores, IDC_DIALOG_HELP);
        EXPECT_TRUE(WaitUntil([] { return RecordedCalls("ShowHelp").size() == 1; }));
        ClickRow(scores, IDC_SCORES_NAME_LIST, 0, true);
        HWND name = WaitForOwnedDialog(ui, scores, kNameCaption);
        ASSERT_NE(name, nullptr);
        BringToFront(name);
        ClickItem(name, IDC_DIALOG_HELP);
        EXPECT_TRUE(WaitUntil([] { return RecordedCalls("ShowHelp").size() == 2; }));
        ClickItem(name, IDCANCEL);
        EXPECT_TRUE(WaitForWindowGone(name));
        CloseBoth(setup, scores, IDCANCEL);
    });
    char fileName[MAX_PATH] = {};
    GetModuleFileNameA(module.Handle(), fileName, MAX_PATH);
    for (const HostCall& call : RecordedCalls("ShowHelp")) {
        EXPECT_EQ(call.texts.at(0), fileName);
        EXPECT_EQ(call.args[1], 1u);
        EXPECT_EQ(call.args[2], 1u);
    }
}

// The host hands each dialog the init value that the module gave HostDialogBox. The setup
// dialog, the default scores dialog and the name dialog all get the one DialogParams that the
// entry point built (the record being edited, then the editor's context); the value dialog gets
// its ValueRange (minimum, maximum, value, caption). Each is read while its dialog is open.
TEST_F(ScoresTest, EveryDialogGetsTheInitValueThatItsOpenerHolds) {
    struct DialogParamsAsHostSees {
        EditStructure* settings;
        HostContext* context;
    };
    struct ValueRangeAsHostSees {
        int32_t minimum;
        int32_t maximum;
        int32_t value;
        const char* caption;
    };
    // The init value of the dialog last opened with the number.
    const auto openedWith = [](uint32_t dialogId) {
        uint32_t initValue = 0;
        for (const HostCall& call : RecordedCalls("HostDialogBox.open")) {
            if (call.args.at(0) == dialogId) {
                initValue = call.args.at(1);
            }
        }
        return initValue;
    };
    const auto paramsAt = [](uint32_t initValue) {
        const auto* params = reinterpret_cast<const DialogParamsAsHostSees*>(initValue);
        return params != nullptr ? *params : DialogParamsAsHostSees{};
    };
    for (const bool fromCreateObject : {true, false}) {
        SCOPED_TRACE(fromCreateObject ? "CreateObject" : "SelectPopup");
        ClearRecordedCalls();
        uint32_t setupValue = 0, scoresValue = 0, nameValue = 0, rangeValue = 0;
        DialogParamsAsHostSees setupParams{}, scoresParams{}, nameParams{};
        ValueRangeAsHostSees range{-1, -1, -1, nullptr};
        std::string rangeCaption;
        const auto driver = [&](DWORD ui) {
            HWND setup = WaitForSetup(ui);
            ASSERT_NE(setup, nullptr);
            setupValue = openedWith(20003);
            setupParams = paramsAt(setupValue);
            HWND scores = OpenScores(ui, setup);
            ASSERT_NE(scores, nullptr);
            scoresValue = openedWith(20004);
            scoresParams = paramsAt(scoresValue);

            ClickRow(scores, IDC_SCORES_NAME_LIST, 1, true);
            HWND name = WaitForOwnedDialog(ui, scores, "New score name");
            ASSERT_NE(name, nullptr);
            nameValue = openedWith(20005);
            nameParams = paramsAt(nameValue);
            BringToFront(name);
            ClickItem(name, IDCANCEL);
            EXPECT_TRUE(WaitForWindowGone(name));

            ClickRow(scores, IDC_SCORES_SCORE_LIST, 1, true);
            HWND value = WaitForOwnedDialog(ui, scores, "New score value");
            ASSERT_NE(value, nullptr);
            rangeValue = openedWith(20007);
            if (rangeValue != 0) {
                range = *reinterpret_cast<const ValueRangeAsHostSees*>(rangeValue);
                rangeCaption = range.caption != nullptr ? range.caption : "<null>";
            }
            BringToFront(value);
            ClickItem(value, IDCANCEL);
            EXPECT_TRUE(WaitForWindowGone(value));
            CloseBoth(setup, scores, IDCANCEL);
        };
        if (fromCreateObject) {
            CreateObjectDriven(driver);
        } else {
            SelectPopupDriven(2020, driver);
        }
        EXPECT_NE(setupValue, 0u);
        EXPECT_EQ(scoresValue, setupValue) << "the default scores dialog";
        EXPECT_EQ(nameValue, setupValue) << "the name dialog";
        for (const DialogParamsAsHostSees& params : {setupParams, scoresParams, nameParams}) {
            EXPECT_EQ(params.settings, host.settings);
            EXPECT_EQ(params.context, host.context);
        }
        EXPECT_EQ(range.minimum, 0);
        EXPECT_EQ(range.maximum, 10000000);
        EXPECT_EQ(range.value, 0);
        EXPECT_EQ(rangeCaption, "New score value");
        // What HostDialogBox was handed as its eighth argument, dialog by dialog as they ended,
        // each from the module's resources with the fixed 0, 0 and 3.
        std::vector<std::pair<uint32_t, uint32_t>> ended;
        for (const HostCall& call : RecordedCalls("HostDialogBox")) {
            ended.emplace_back(call.args.at(1), call.args.at(7));
            EXPECT_EQ(call.args.at(0),
                      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(module.Handle())));
            EXPECT_EQ((std::vector<uint32_t>{call.args.at(4), call.args.at(5), call.args.at(6)}),
                      (std::vector<uint32_t>{0, 0, 3}))
                << call.args.at(1);
        }
        ASSERT_EQ(ended.size(), 4u);
        EXPECT_EQ(ended[0], std::make_pair(20005u, setupValue));
        EXPECT_EQ(ended[1], std::make_pair(20007u, rangeValue));
        EXPECT_NE(rangeValue, setupValue);
        EXPECT_EQ(ended[2], std::make_pair(20004u, setupValue));
        EXPECT_EQ(ended[3], std::make_pair(20003u, setupValue));
    }
}

} // namespace
