// Asking the players for their names: the start-of-frame check, the action, and the dialog
// driven as a player would.
#include <atomic>
#include <cwctype>
#include <functional>
#include <mutex>

#include "hosting/automation/gui_driver.h"
#include "checks/tests/runtime/runtime_fixture.h"
#include "checks/tests/support/test_pictures.h"

namespace {

using NameEntryTest = RuntimeTest;

// The game's window, owner of the name dialog.
struct GameWindow {
    HWND window = CreateWindowExA(0, "STATIC", "Game", WS_POPUP | WS_VISIBLE | WS_CAPTION, 50, 50,
                                  640, 480, nullptr, nullptr, nullptr, nullptr);
    ~GameWindow() { DestroyWindow(window); }
};

std::vector<std::string> CallNames() {
    std::vector<std::string> names;
    for (const HostCall& call : RecordedCalls()) {
        names.push_back(call.name);
    }
    return names;
}

// Types the name into the dialog's box and presses Enter; false when a step did not happen.
bool EnterName(HWND dialog, const char* name) {
    HWND box = GetDlgItem(dialog, 20123);
    // Keys go to whatever has the focus: wait until the dialog is in front with its name box
    // focused, as the player would see it, before typing.
    const DWORD ui = GetWindowThreadProcessId(dialog, nullptr);
    const auto boxFocused = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(ui, &info) && info.hwndFocus == box &&
               GetForegroundWindow() == dialog;
    };
    if (!BringToFront(dialog) || !WaitUntil(boxFocused)) {
        return false;
    }
    TypeText(name);
    if (!WaitUntil([&] { return WindowText(box) == name; })) {
        return false;
    }
    PressKey(VK_RETURN);
    return WaitForWindowGone(dialog);
}

// Runs the steps beside the modal call. Steps that end early leave the driver ending whatever
// dialog the call opens next, so that a failed step fails the test instead of hanging it.
void RunModal(const std::function<void(DWORD)>& steps, const std::function<void()>& modal) {
    std::atomic<bool> returned{false};
    DialogDriver driver([&](DWORD ui) {
        steps(ui);
        WaitUntil(
            [&] {
                EndDialogsOfThread(ui);
                return returned.load();
            },
            3 * kWindowWait);
    });
    modal();
    returned = true;
}

TEST_F(NameEntryTest, AsksTwoPlayersBestFirstThroughTheDialog) {
    GameWindow game;
    host.SetDisplay(nullptr, game.window);
    host.SetPlayers(2, 900, 1500);
    RunObject* object = CreateObject(10, {}, CheckAtStart);

    EXPECT_EQ(Handle(object), 2u); // the first check after loading is put off
    EXPECT_TRUE(RecordedCalls().empty());

    std::vector<std::string> captions, shown;
    RunModal(
        [&](DWORD ui) {
            for (const char* name : {"Ann", "Bob"}) {
                HWND dialog = WaitForDialog(ui);
                ASSERT_NE(dialog, nullptr);
                captions.push_back(WindowText(dialog));
                if (captions.size() == 1) {
                    shown = SaveDialogPicture(dialog);
                }
                ASSERT_TRUE(EnterName(dialog, name)) << name;
            }
        },
        [&] { EXPECT_EQ(Handle(object), 3u); });
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Hi-score - Player 1500", "Hi-score - Player 900"}));
    // The empty name box in its frame, OK and the group box.
    EXPECT_EQ(shown, (std::vector<std::string>{"[Edit]", "OK", "Name"}));
    const std::vector<std::string> one = {"EnterModal",         "HostGetMainWindow",
                                          "HostDialogBox.open", "HostDialogBox",
                                          "LeaveModal",         "RedrawObject"};
    std::vector<std::string> both = one;
    both.insert(both.end(), one.begin(), one.end());
    EXPECT_EQ(CallNames(), both);
    for (const HostCall& call : RecordedCalls("HostDialogBox")) {
        EXPECT_EQ(call.args[0], Address(module.Handle()));
        EXPECT_EQ(call.args[1], 20006u);
        EXPECT_EQ(call.args[2], Address(game.window));
        EXPECT_EQ(call.args[4], 0u);
        EXPECT_EQ(call.args[5], 0u);
        EXPECT_EQ(call.args[6], 3u);
        EXPECT_EQ(call.result, 1u);
    }
    for (const char* routine : {"EnterModal", "LeaveModal", "RedrawObject"}) {
        for (const HostCall& call : RecordedCalls(routine)) {
            EXPECT_EQ(call.args, (std::vector<uint32_t>{Address(object), 0, 0})) << routine;
        }
    }
    EXPECT_EQ(Shown(object)[0], "Ann=1500");
    EXPECT_EQ(Shown(object)[1], "Bob=900");
    EXPECT_EQ(Shown(object)[2], "E1=0");
}

// While each dialog is open the host's scores change to marks that tell which player is being
// asked: the score entered is read again when the dialog has closed.
TEST_F(NameEntryTest, TakesThePlayersBestFirstEqualScoresByNumber) {
    GameWindow game;
    host.SetDisplay(nullptr, game.window);
    host.SetPlayers(4, 100, 300, 300, 200);
    RunObject* object = CreateObject(10, {}, CheckAtStart);
    Handle(object);
    std::string firstCaption;
    RunModal(
        [&](DWORD ui) {
            for (int ask = 0; ask < 4; ++ask) {
                HWND dialog = WaitForDialog(ui);
                ASSERT_NE(dialog, nullptr);
                if (ask == 0) {
                    firstCaption = WindowText(dialog);
                }
                for (int player = 1; player <= 4; ++player) {
                    host.application->playerScores[player - 1] =
                        static_cast<uint32_t>(1000 + 10 * ask + player);
                }
                // The last player leaves the box empty.
                if (ask == 3) {
                    ASSERT_TRUE(BringToFront(dialog));
                    PressKey(VK_RETURN);
                    ASSERT_TRUE(WaitForWindowGone(dialog));
                } else {
                    ASSERT_TRUE(EnterName(dialog, ("Ask" + std::to_string(ask)).c_str()));
                }
            }
        },
        [&] { EXPECT_EQ(Handle(object), 3u); });
    EXPECT_EQ(firstCaption, "Hi-score - Player 300");
    // Ask k of player p entered 1000 + 10k + p: players 2, 3, 4, 1.
    const std::vector<std::string> shown = Shown(object);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5),
              (std::vector<std::string>{"=1031", "Ask2=1024", "Ask1=1013", "Ask0=1002", "E1=0"}));
}

TEST_F(NameEntryTest, CaptionShowsTheScoreSigned) {
    GameWindow game;
    host.SetDisplay(nullptr, game.window);
    host.SetPlayers(1, 4294966296u); // 2^32 - 1000
    RunObject* object = CreateObject(3);
    std::string caption;
    RunModal(
        [&](DWORD ui) {
            HWND dialog = WaitForDialog(ui);
            ASSERT_NE(dialog, nullptr);
            caption = WindowText(dialog);
            ASSERT_TRUE(EnterName(dialog, "Zed"));
        },
        [&] { EXPECT_EQ(Action(0, object, 1), 0u); }); // "Ask for a player's name"
    EXPECT_EQ(caption, "Hi-score - Player -1000");
    EXPECT_EQ(Shown(object)[0], "Zed=4294966296");
}

// What the module's dialog procedure answered to each command, seen through a procedure that
// the test puts in front of it while the dialog is open.
struct CommandAnswers {
    std::mutex lock;
    DLGPROC module = nullptr;
    std::vector<std::pair<int, INT_PTR>> answers; // control id, answer
};
CommandAnswers& Answers() {
    static CommandAnswers answers;
    return answers;
}

INT_PTR CALLBACK AnswerRecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const INT_PTR answer = Answers().module(dialog, message, wParam, lParam);
    if (message == WM_COMMAND) {
        const std::lock_guard<std::mutex> guard(Answers().lock);
        Answers().answers.emplace_back(LOWORD(wParam), answer);
    }
    return answer;
}

// Escape is a command the dialog does not take: it stays open and the command is the dialog
// manager's. OK ends it with 1 and is answered as handled.
TEST_F(NameEntryTest, OkEndsTheDialogWithOneAndIsAnsweredAsHandled) {
    GameWindow game;
    host.SetDisplay(nullptr, game.window);
    host.SetPlayers(1, 700);
    RunObject* object = CreateObject(10);
    Answers().answers.clear();
    bool stayedOpen = false;
    RunModal(
        [&](DWORD ui) {
            HWND dialog = WaitForDialog(ui);
            ASSERT_NE(dialog, nullptr);
            Answers().module = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
            ASSERT_NE(Answers().module, nullptr);
            SetWindowLongPtrA(dialog, DWLP_DLGPROC,
                              reinterpret_cast<LONG_PTR>(&AnswerRecordingProc));
            ASSERT_TRUE(BringToFront(dialog));
            PressKey(VK_ESCAPE);
            ASSERT_TRUE(WaitUntil([] {
                const std::lock_guard<std::mutex> guard(Answers().lock);
                for (const auto& [id, answer] : Answers().answers) {
                    if (id == IDCANCEL) {
                        return true;
                    }
                }
                return false;
            }));
            stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
            ASSERT_TRUE(EnterName(dialog, "Ola"));
        },
        [&] { EXPECT_EQ(Action(0, object, 1), 0u); });
    EXPECT_TRUE(stayedOpen);
    int oks = 0;
    for (const auto& [id, answer] : Answers().answers) {
        if (id == IDOK) {
            ++oks;
            EXPECT_EQ(answer, TRUE) << "OK";
        } else {
            EXPECT_EQ(answer, FALSE) << "command of control " << id;
        }
    }
    EXPECT_EQ(oks, 1);
    const std::vector<HostCall> dialogs = RecordedCalls("HostDialogBox");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].result, 1u);
    EXPECT_EQ(Shown(object)[0], "Ola=700");
}

// From here the dialog is answered by the stand-in without opening, as a host whose dialog
// failed would: the request's name is then the empty text it started as.
class QuietNameEntryTest : public NameEntryTest {
  protected:
    void SetUp() override {
        NameEntryTest::SetUp();
        StandinSetDialogResult(TRUE, 0);
    }
    void TearDown() override { StandinSetDialogResult(FALSE, 0); }
    size_t Dialogs() { return CallsNamed("HostDialogBox"); }
};

TEST_F(QuietNameEntryTest, OneDeferralPerLoadedModule) {
    host.SetPlayers(1, 500);
    RunObject* plain = CreateObject(10);
    RunObject* checking = CreateObject(10, {}, CheckAtStart);
    EXPECT_EQ(Handle(plain), 3u); // leaves the deferral to the first object that checks
    EXPECT_EQ(Handle(checking), 2u);
    EXPECT_EQ(Dialogs(), 0u);
    EXPECT_EQ(Handle(checking), 3u);
    EXPECT_EQ(Dialogs(), 1u);
    RunObject* another = CreateObject(10, {}, CheckAtStart);
    EXPECT_EQ(Handle(another), 3u); // no second deferral, in this frame or a later one
    EXPECT_EQ(Dialogs(), 1u);

    // A fresh copy of the module starts deferred again.
    module.Unload();
    ASSERT_TRUE(module.Load(ModulePath().c_str()));
    RunObject* fresh = CreateObject(10, {}, CheckAtStart);
    EXPECT_EQ(Handle(fresh), 2u);
    EXPECT_EQ(Dialogs(), 0u);
    EXPECT_EQ(Handle(fresh), 3u);
    EXPECT_EQ(Dialogs(), 1u);
}

TEST_F(QuietNameEntryTest, EveryPlayerInTheGameWhoseScoreQualifiesIsAsked) {
    struct Case {
        const char* what;
        uint8_t playerCount;
        std::vector<uint32_t> players;
        int count;
        uint32_t shownScore; // at every shown position
        size_t asked;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        // Player 3 is best but not in the game; player 1 behind it is still asked.
        {"AbsentBestPlayer", 2, {50, 80, 100, 0}, 3, 0, 2, {"=80", "=50", "E1=0"}},
        {"NoPlayers", 0, {50, 80, 100, 0}, 2, 0, 0, {"E1=0", "E2=0"}},
        // 200 is measured against the 300 just entered.
        {"JudgedAfterEachEntry", 2, {300, 200}, 1, 100, 1, {"=300"}},
        {"EqualToLowestShown", 1, {100}, 2, 100, 0, {"E1=100", "E2=100"}},
    };
    Handle(CreateObject(1, {}, CheckAtStart)); // spends the one deferral
    for (const Case& c : cases) {
        host.SetPlayers(c.playerCount, c.players[0], c.players.size() > 1 ? c.players[1] : 0,
                        c.players.size() > 2 ? c.players[2] : 0,
                        c.players.size() > 3 ? c.players[3] : 0);
        RunObject* object =
            CreateObject(c.count, std::vector<uint32_t>(20, c.shownScore), CheckAtStart);
        EXPECT_EQ(Handle(object), 3u) << c.what;
        EXPECT_EQ(Dialogs(), c.asked) << c.what;
        EXPECT_EQ(Shown(object), c.shown) << c.what;
    }
}

TEST_F(QuietNameEntryTest, AskPlayerNameTakesOnlyPlayersInTheGame) {
    struct Case {
        int32_t player;
        uint8_t playerCount;
        uint32_t entered; // 0: nobody asked
    };
    // Player 0 is player 1. An index above 3 is refused whatever the host's count says.
    for (const Case& c : {Case{0, 4, 11}, Case{1, 4, 11}, Case{4, 4, 44}, Case{3, 2, 0},
                          Case{5, 4, 0}, Case{-1, 4, 0}, Case{5, 9, 0}, Case{-7, 9, 0}}) {
        host.SetPlayers(c.playerCount, 11, 22, 33, 44);
        RunObject* object = CreateObject(2);
        EXPECT_EQ(Action(0, object, static_cast<uint32_t>(c.player)), 0u);
        if (c.entered == 0) {
            EXPECT_TRUE(RecordedCalls().empty()) << c.player;
        } else {
            EXPECT_EQ(CallNames(),
                      (std::vector<std::string>{"EnterModal", "HostGetMainWindow", "HostDialogBox",
                                                "LeaveModal", "RedrawObject"}))
                << c.player;
            EXPECT_EQ(Shown(object)[0], "=" + std::to_string(c.entered)) << c.player;
        }
    }
}

// The name dialog's template, read from the module's resources as the system reads it.
struct DialogItem {
    uint32_t style;
    int16_t x, y, cx, cy;
    uint16_t id;
    std::string className;
    std::string text;
};

const uint16_t* ReadText(const uint16_t* p, std::string& text, bool atomIsClass) {
    if (*p == 0xffff) {
        const uint16_t atom = p[1];
        text = !atomIsClass   ? "#" + std::to_string(atom)
               : atom == 0x80 ? "BUTTON"
               : atom == 0x81 ? "EDIT"
                              : "#" + std::to_string(atom);
        return p + 2;
    }
    text.clear();
    for (; *p != 0; ++p) {
        text.push_back(static_cast<char>(atomIsClass ? std::towupper(*p) : *p));
    }
    return p + 1;
}

TEST_F(NameEntryTest, DialogTemplateAndTextsAreAsTheHostShowsThem) {
    HRSRC found = FindResourceA(module.Handle(), MAKEINTRESOURCEA(20006), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    const auto* words =
        static_cast<const uint16_t*>(LockResource(LoadResource(module.Handle(), found)));
    const auto* header = reinterpret_cast<const DLGTEMPLATE*>(words);
    EXPECT_EQ(header->style, 0x90C000C0u);
    EXPECT_EQ(header->dwExtendedStyle, 0u);
    ASSERT_EQ(header->cdit, 3);
    EXPECT_EQ((std::vector<int>{header->x, header->y, header->cx, header->cy}),
              (std::vector<int>{58, 47, 200, 69}));
    const uint16_t* p = words + sizeof(DLGTEMPLATE) / 2;
    std::string menu, windowClass, caption, face;
    p = ReadText(p, menu, false);
    p = ReadText(p, windowClass, false);
    p = ReadText(p, caption, false);
    const uint16_t points = *p++;
    p = ReadText(p, face, false);
    EXPECT_EQ(menu, "");
    EXPECT_EQ(windowClass, "");
    EXPECT_EQ(caption, "Hi-score");
    EXPECT_EQ(points, 8);
    EXPECT_EQ(face, "Helv");

    std::vector<DialogItem> items;
    for (int i = 0; i < header->cdit; ++i) {
        p = reinterpret_cast<const uint16_t*>((reinterpret_cast<uintptr_t>(p) + 3) & ~uintptr_t{3});
        const auto* item = reinterpret_cast<const DLGITEMTEMPLATE*>(p);
        DialogItem read{item->style, item->x, item->y, item->cx, item->cy, item->id, "", ""};
        EXPECT_EQ(item->dwExtendedStyle, 0u);
        p += sizeof(DLGITEMTEMPLATE) / 2;
        p = ReadText(p, read.className, true);
        p = ReadText(p, read.text, false);
        p += 1 + *p / 2; // creation data
        items.push_back(read);
    }
    const DialogItem expected[] = {
        {0x50810000, 10, 24, 180, 12, 20123, "EDIT", ""},
        {0x50010001, 75, 50, 50, 14, 1, "BUTTON", "OK"},
        {0x50000007, 5, 10, 190, 32, 65535, "BUTTON", "Name"},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].style, expected[i].style) << i;
        EXPECT_EQ((std::vector<int>{items[i].x, items[i].y, items[i].cx, items[i].cy}),
                  (std::vector<int>{expected[i].x, expected[i].y, expected[i].cx, expected[i].cy}))
            << i;
        EXPECT_EQ(items[i].id, expected[i].id) << i;
        EXPECT_EQ(items[i].className, expected[i].className) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
    }

    char player[64] = {};
    EXPECT_EQ(LoadStringA(module.Handle(), 20120, player, sizeof player), 6);
    EXPECT_STREQ(player, "Player");
}

} // namespace
