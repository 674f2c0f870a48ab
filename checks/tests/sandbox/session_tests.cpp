// The sandbox host run by script: the object's life through its entry points, the frame loop on
// a stand-in display without a window, the default session end to end, and the program's exit
// for a script it does not understand.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "hosting/paths/build_paths.h"
#include "hosting/sandbox/sandbox_ids.h"
#include "hosting/sandbox/runner.h"
#include "hosting/sandbox/session.h"
#include "hosting/sandbox/steps.h"
#include "hosting/standin/hostlib/host_log.h"
#include "hosting/standin/hostlib/score_file.h"
#include "checks/tests/support/input_check.h"
#include "hosting/automation/gui_driver.h"
#include "hosting/automation/glyph_search.h"
#include "hosting/automation/picture.h"
#include "hosting/automation/png_file.h"
#include "hosting/automation/screen_capture.h"
#include "checks/tests/support/piped_program.h"
#include "checks/tests/support/process_memory.h"
#include "checks/tests/support/test_pictures.h"

namespace {

// A folder of the test's own in the temporary folder, for what a session writes under the names
// its script gives; it goes with whatever is left in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        path = std::string(temp) + "hiscore-session-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path.c_str(), nullptr);
    }
    ~ScratchFolder() {
        WIN32_FIND_DATAA found{};
        HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileA((path + "\\" + found.cFileName).c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(path.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path;
};

class SandboxSession : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session.Ready());
        ClearRecordedCalls();
    }
    // The pictures the session wrote are kept in the tests' folder under the test's name, the
    // script's name for each its part: SandboxSession.TEST-table.png for table.png.
    void TearDown() override {
        for (const std::string& written : session.Pictures().Written()) {
            std::string part = written.substr(written.find_last_of("\\/") + 1);
            part = part.substr(0, part.find_last_of('.'));
            MoveFileExA(written.c_str(), TestPicturePath(part).c_str(), MOVEFILE_REPLACE_EXISTING);
        }
    }
    std::string Written(const char* name) const { return scratch.path + "\\" + name; }

    bool Run(const std::string& text) {
        const Script script = ReadScript(text);
        EXPECT_TRUE(script.errors.empty()) << ErrorText(script);
        return runner.Run(script);
    }
    // The features a test needs; the others' branches bring them into the module.
    bool Lacks(std::initializer_list<uint16_t> ordinals) {
        for (uint16_t ordinal : ordinals) {
            if (!session.Module().Has(ordinal)) {
                missing = ModuleBinding::MissingText(ordinal);
                return true;
            }
        }
        return false;
    }
    int Count(const char* name) { return static_cast<int>(RecordedCalls(name).size()); }

    Log log{false};
    ScratchFolder scratch;
    Session session{ModulePath(), scratch.path, log};
    ScriptRunner runner{session};
    std::string missing;
};

TEST_F(SandboxSession, AnObjectSavesItsShownEntriesAndANewOneLoadsThem) {
    ASSERT_TRUE(Run("section \"Sandbox life\"\nforget\ncreate\ndestroy\nprint file\n"));
    const std::vector<std::string> lines = ScoreFileSection("Sandbox life");
    ASSERT_EQ(lines.size(), 20u); // the 10 shown entries, a name and a score each
    EXPECT_EQ(lines.front(), "N0=Empty");
    EXPECT_EQ(lines.back(), "S9=0");
    EXPECT_NE(log.Kept().find("section [Sandbox life] of "), std::string::npos);
    EXPECT_NE(log.Kept().find("  N9=Empty\n  S9=0\n"), std::string::npos);
    EXPECT_EQ(runner.Failures(), 0);
}

// A name longer than the names' column widens it for the whole table: the scores stay in their
// column.
TEST_F(SandboxSession, ThePrintedTableKeepsItsColumnsForLongNames) {
    const std::string longName = "A name of thirty-five characters...";
    ASSERT_EQ(longName.size(), 35u);
    ASSERT_TRUE(Run("section \"Sandbox columns\"\nforget\ncreate\naction insert 9000 \"" +
                    longName + "\"\nprint table\ndestroy\nforget\n"));
    EXPECT_NE(log.Kept().find("   1. A name of thirty-five characters...       9000\n"
                              "   2. Empty                                        0\n"),
              std::string::npos)
        << log.Kept();
}

// A step that fails says so with its line, and the script stops there.
TEST_F(SandboxSession, AStepOnAnObjectThatIsNotThereFailsWithItsLineAndStopsTheScript) {
    EXPECT_FALSE(Run("destroy\n\nframes 2\n"));
    EXPECT_EQ(runner.Failures(), 1);
    EXPECT_EQ(runner.StoppedAt(), 1);
    EXPECT_NE(log.Kept().find("line 1: destroy: no object was destroyed"), std::string::npos);
    EXPECT_EQ(log.Kept().find("frames"), std::string::npos) << log.Kept();
    EXPECT_FALSE(Run("section \"Sandbox stop\"\nframes 2\ncreate\n"));
    EXPECT_EQ(runner.StoppedAt(), 2);
    EXPECT_NE(log.Kept().find("line 2: frames: there is no object"), std::string::npos);
    EXPECT_EQ(log.Kept().find("created an object"), std::string::npos) << log.Kept();
}

// The host's description buffer holds the 1,024 characters that the module's wsprintfA may write:
// a text of 1,000 comes back whole, between the description's space and its " : Hi-score table".
TEST_F(SandboxSession, ALongTextIsDescribedWhole) {
    if (Lacks({entry::kGetDesc})) {
        GTEST_SKIP() << missing;
    }
    std::string text;
    for (int tens = 0; tens < 100; ++tens) {
        text += "Text " + std::to_string(1000 + tens) + "|";
    }
    ASSERT_EQ(text.size(), 1000u);
    ASSERT_TRUE(Run("describe \"" + text + "\"\n"));
    EXPECT_NE(log.Kept().find("GetDesc: \" " + text + " : Hi-score table\"\n"), std::string::npos)
        << log.Kept();
}

TEST_F(SandboxSession, AMissingModuleIsReportedNotRun) {
    Log quiet(false);
    Session lost("Z:\\nowhere\\hiscore.dll", "", quiet);
    EXPECT_FALSE(lost.Ready());
    // The path as the person at the console knows it.
    EXPECT_NE(quiet.Kept().find("cannot load the module /nowhere/hiscore.dll"), std::string::npos)
        << quiet.Kept();
}

TEST_F(SandboxSession, FramesRunOnTheStandInDisplayWithoutAWindow) {
    ASSERT_TRUE(Run("section \"Sandbox frames\"\nforget\n"));
    PlayFace& play = session.Play();
    play.Render();
    EXPECT_EQ(play.PixelAt(5, 5), kFrameBackground);
    session.Host().settings->options = NameFirst; // nobody is asked at the start of the frame
    ASSERT_TRUE(play.Create());
    const uint32_t first = play.Frame();
    play.Frame();
    EXPECT_EQ(play.Frames(), 2u);
    if (Lacks({entry::kHandleRunObject, entry::kDisplayRunObject})) {
        play.Destroy();
        GTEST_SKIP() << missing;
    }
    // 3 tells the host that the object needs no more calls: the second frame made none.
    EXPECT_EQ(first, 3u);
    EXPECT_FALSE(play.HandleWanted());
    ClearRecordedCalls();
    play.Frame();
    const std::vector<HostCall> cells = RecordedCalls("HostDrawText");
    ASSERT_EQ(cells.size(), 20u); // names, then scores, of 10 rows
    EXPECT_EQ(cells[0].texts[0], "Empty");
    EXPECT_EQ(cells[0].rect.left, 220);
    EXPECT_EQ(cells[0].rect.top, 165);
    EXPECT_EQ(cells[10].texts[0], "0");
    EXPECT_EQ(cells[19].rect.right, 420);
    // The table's red text lies inside the object's rectangle and nowhere else.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const COLORREF pixel = play.PixelAt(x, y);
            const bool red = GetRValue(pixel) > 150 && GetGValue(pixel) < 100;
            const bool within = x >= 220 && x < 420 && y >= 165 && y < 315;
            if (red) {
                ++(within ? inside : outside);
            }
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(SavePng(play.FrameBitmap(), TestPicturePath()));
    play.Destroy();
}

// An open sandbox plays a frame every 20 ms for as long as it stays open, and the stand-in records
// every host call of each: an hour's frames (180,000, with HISCORE_SOAK=full; the test command
// runs ten minutes' worth) leave the process's memory where it was after the first minute.
TEST_F(SandboxSession, AnHourOfFramesKeepsTheSessionsMemoryFlat) {
    const char* soak = std::getenv("HISCORE_SOAK");
    const int frames = soak != nullptr && std::string(soak) == "full" ? 180000 : 30000;
    constexpr int kMinute = 3000;
    if (Lacks({entry::kHandleRunObject, entry::kDisplayRunObject})) {
        GTEST_SKIP() << missing;
    }
    ASSERT_TRUE(Run("section \"Sandbox hour\"\nforget\n"));
    session.Host().settings->options = NameFirst;
    PlayFace& play = session.Play();
    ASSERT_TRUE(play.Create());
    for (int frame = 0; frame < kMinute; ++frame) {
        play.Frame();
    }
    const size_t first = CommittedBytes();
    for (int frame = kMinute; frame < frames; ++frame) {
        play.Frame();
    }
    const size_t last = CommittedBytes();
    std::printf("%d frames of 20 ms: committed %zu KB after the first %d, %zu KB at the end\n",
                frames, first / 1024, kMinute, last / 1024);
    EXPECT_EQ(play.Frames(), static_cast<uint32_t>(frames));
    EXPECT_LE(last, first + 64 * 1024);
    // The frames still draw the table: 10 names and 10 scores.
    ClearRecordedCalls();
    play.Frame();
    EXPECT_EQ(RecordedCalls("HostDrawText").size(), 20u);
    play.Destroy();
}

TEST_F(SandboxSession, TheDefaultSessionPrintsTheTableBeforeAndAfterTheReload) {
    if (Lacks({entry::kHandleRunObject, entry::kDisplayRunObject, entry::kGetRunObjectInfos})) {
        GTEST_SKIP() << missing;
    }
    std::string text;
    ASSERT_TRUE(ReadTextFile(DefaultScriptPath(), text)) << DefaultScriptPath();
    ASSERT_TRUE(Run(text)) << log.Kept();
    const std::string& out = log.Kept();
    EXPECT_NE(out.find("answered the name dialog \"Hi-score - Player 1500\" with \"Ann\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("answered the name dialog \"Hi-score - Player 900\" with \"Bob\""),
              std::string::npos);
    // After OK the setup entry point says that the settings changed.
    EXPECT_NE(out.find("setup: the setup dialog opened; pressed OK; the entry point gave 4\n"),
              std::string::npos)
        << out;
    // Its picture shows every control of the dialog.
    EXPECT_EQ(out.find("does not show"), std::string::npos) << out;
    const std::string table = "   1. Cy                             5000\n"
                              "   2. Ann                            1500\n"
                              "   3. Bob                             900\n"
                              "   4. Dee                             700\n"
                              "   5. Empty                             0\n";
    const size_t before = out.find(table);
    ASSERT_NE(before, std::string::npos) << out;
    EXPECT_NE(out.find(table, out.find("destroyed the object")), std::string::npos)
        << "the reloaded table differs";
    const std::vector<std::string> stored = ScoreFileSection(kDefaultSection);
    const std::vector<std::string> head(stored.begin(), stored.begin() + 8);
    EXPECT_EQ(head, (std::vector<std::string>{"N0=Cy", "S0=5000", "N1=Ann", "S1=1500", "N2=Bob",
                                              "S2=900", "N3=Dee", "S3=700"}));
    ASSERT_EQ(stored.size(), 20u);
    EXPECT_EQ(stored[19], "S9=0");
    const auto pictures = session.Pictures().Written();
    EXPECT_NE(
        std::find_if(pictures.begin(), pictures.end(),
                     [](const std::string& p) { return p.find("table.png") != std::string::npos; }),
        pictures.end());

    // The files hold what they must: the setup dialog's labels in its font (the template's "Helv"
    // at 8 points), and the frame's table in the default red.
    const Pixels setup = PixelsOfPng(Written("setup-dialog.png"));
    ASSERT_GT(setup.width, 0);
    const UniqueFont helv(CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      DEFAULT_PITCH, "Helv"));
    const RECT whole{0, 0, setup.width, setup.height};
    for (const char* label :
         {"Total Number of names", "Length of a name", "Options", "Show name before score",
          "Hide on start of frame", "Check on start of frame", "Don't display scores", "Font",
          "Scores", "OK", "Cancel", "Help", "10", "15"}) {
        EXPECT_TRUE(ShowsText(setup, whole, label, helv.get())) << label;
    }
    const Pixels frame = PixelsOfPng(Written("table.png"));
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    const int red =
        static_cast<int>(std::count_if(frame.rgb.begin(), frame.rgb.end(), [](uint32_t rgb) {
            return ((rgb >> 16) & 0xff) > 150 && ((rgb >> 8) & 0xff) < 100 && (rgb & 0xff) < 100;
        }));
    EXPECT_GT(red, 200) << "the table's red text";
}

TEST_F(SandboxSession, ANameDialogWithoutAnAnswerIsClosedAndReported) {
    if (Lacks({entry::kHandleRunObject, entry::kGetRunObjectInfos})) {
        GTEST_SKIP() << missing;
    }
    EXPECT_FALSE(Run("section \"Sandbox unanswered\"\nforget\nplayers 1\nscore 1 400\ncreate\n"
                     "frames 2\nprint table\ndestroy\n"));
    EXPECT_NE(log.Kept().find("opened with no answer queued: closed with an empty name"),
              std::string::npos)
        << log.Kept();
    EXPECT_NE(log.Kept().find("line 6: frames: a name dialog was not answered"), std::string::npos);
    // The score went in under the empty name.
    EXPECT_TRUE(Run("print table\ndestroy\n")) << log.Kept();
    EXPECT_NE(log.Kept().find("   1.                                 400"), std::string::npos);
}

// What each setup step's button gives: SelectPopup answers 4 after OK (the settings changed) and
// 0 after Cancel; CreateObject answers 0 after OK and 1 after Cancel (no object).
TEST_F(SandboxSession, EachSetupButtonGivesItsEntryPointsAnswer) {
    if (Lacks({entry::kSelectPopup, entry::kCreateObject})) {
        GTEST_SKIP() << missing;
    }
    const struct {
        const char* step;
        const char* line;
    } cases[] = {
        {"setup ok", "setup: the setup dialog opened; pressed OK; the entry point gave 4\n"},
        {"setup cancel",
         "setup: the setup dialog opened; pressed Cancel; the entry point gave 0\n"},
        {"new-object ok",
         "new-object: the setup dialog opened; pressed OK; the entry point gave 0\n"},
        {"new-object cancel",
         "new-object: the setup dialog opened; pressed Cancel; the entry point gave 1\n"},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_TRUE(Run(std::string(c.step) + "\n")) << c.step << "\n" << log.Kept();
        EXPECT_NE(log.Kept().find(c.line), std::string::npos) << log.Kept();
    }
    EXPECT_EQ(runner.Failures(), 0);
}

// A setup step whose press does not close the dialog through its button fails with what really
// happened, and reports no result: a press that is refused, or one that the dialog takes beside
// its buttons, leaves the dialog open until the host ends it, and a press on the other button
// closes it through that one.
TEST_F(SandboxSession, ASetupDialogNotClosedByItsButtonFailsTheStep) {
    if (Lacks({entry::kSelectPopup, entry::kCreateObject})) {
        GTEST_SKIP() << missing;
    }
    const ButtonPress refused = [](HWND) { return false; };
    const ButtonPress besideTheButtons = [](HWND button) {
        const InputResult taken = ClickAt(GetParent(button), POINT{2, 2});
        EXPECT_TRUE(Succeeded(taken));
        return static_cast<bool>(taken);
    };
    const ButtonPress otherButton = [](HWND button) {
        const int other = GetDlgCtrlID(button) == IDOK ? IDCANCEL : IDOK;
        SendMessageA(GetDlgItem(GetParent(button), other), BM_CLICK, 0, 0);
        return true;
    };
    const struct {
        const char* step;
        ButtonPress press;
        const char* failure;
    } cases[] = {
        {"setup ok", refused,
         "line 1: setup: the setup dialog did not close on OK; it was ended with Cancel\n"},
        {"new-object cancel", besideTheButtons,
         "line 1: new-object: the setup dialog did not close on Cancel; it was ended with "
         "Cancel\n"},
        {"setup ok", otherButton,
         "line 1: setup: the setup dialog did not close on OK; it closed on Cancel\n"},
    };
    int failures = 0;
    for (const auto& c : cases) {
        log.Clear();
        runner.PressButtonsWith(c.press);
        EXPECT_FALSE(Run(std::string(c.step) + "\n")) << c.step;
        EXPECT_EQ(runner.Failures(), ++failures) << c.step;
        EXPECT_NE(log.Kept().find(c.failure), std::string::npos) << log.Kept();
        EXPECT_EQ(log.Kept().find("pressed"), std::string::npos) << log.Kept();
        // Nothing is left open for the next step.
        EXPECT_EQ(WaitForDialog(GetCurrentThreadId(), 0), nullptr);
    }
}

// The program run on a script without its window: its exit code and all it printed.
struct ProgramRun {
    DWORD code = 0;
    std::string output;
};

ProgramRun RunScript(const std::string& text) {
    ProgramRun run;
    const std::string script = TestFilePath("txt");
    {
        std::ofstream file(script);
        file << text;
    }
    const std::string command = "\"" + ProgramFolder() + "sandbox.exe\" --no-window --pictures \"" +
                                TestOutputFolder() + "\" --script \"" + script + "\"";
    const PipedProgram program = StartPiped(command);
    EXPECT_TRUE(program.Started()) << command;
    if (!program.Started()) {
        run.code = STILL_ACTIVE;
        return run;
    }
    char chunk[256];
    DWORD got = 0;
    while (ReadFile(program.output.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
        run.output.append(chunk, got);
    }
    EXPECT_EQ(WaitForSingleObject(program.process.get(), 60000), WAIT_OBJECT_0);
    GetExitCodeProcess(program.process.get(), &run.code);
    return run;
}

// The program itself: a script it does not understand runs nothing and exits with 2.
TEST(SandboxProgram, ExitsWithTheLineOfAStepItDoesNotUnderstand) {
    const ProgramRun run = RunScript("create\n# fine so far\nfly away\n");
    EXPECT_EQ(run.code, 2u);
    EXPECT_NE(run.output.find("line 3: no step \"fly\""), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("created an object"), std::string::npos) << "a step ran";
}

// A script with a byte that is no text: the report names its line and goes on to the errors of the
// lines after it, whole.
TEST(SandboxProgram, ReportsEveryLineOfAScriptWithANulByte) {
    const char text[] = "create\nsec\0tion A\nfly\n";
    const ProgramRun run = RunScript(std::string(text, sizeof text - 1));
    EXPECT_EQ(run.code, 2u);
    EXPECT_NE(
        run.output.find("line 2: column 4 holds the control byte 0x00; a script is text only"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("line 3: no step \"fly\""), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\0'), std::string::npos) << run.output;
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(run.output.back(), '\n');
}

// The program stops at the first step that fails and exits with 1; the paths it prints are the
// ones the person at the console knows, not Wine's drive letters.
TEST(SandboxProgram, StopsAtTheFirstFailedStepAndExitsWithOne) {
    const ProgramRun run = RunScript("section \"Sandbox exit\"\nprint module\nscreenshot " +
                                     TestFileName("png") + "\ndestroy\nprint file\n");
    EXPECT_EQ(run.code, 1u);
    EXPECT_NE(run.output.find("line 4: destroy: no object was destroyed"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("stopped at line 4: that step failed, and the steps after it did "
                              "not run"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("section [Sandbox exit]"), std::string::npos) << "line 5 ran";
    EXPECT_NE(run.output.find("module /"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("/bin/hiscore.dll"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("picture written: /"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("/" + TestFileName("png")), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Z:\\"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\\'), std::string::npos) << run.output;
}

// The program opened without a script, and its play window; a program left running by a failed
// check is ended.
class Interactive {
  public:
    explicit Interactive(const std::string& options = "") {
        STARTUPINFOA start{};
        start.cb = sizeof start;
        std::string command = "\"" + ProgramFolder() + "sandbox.exe\"" + options;
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &start, &process_)) {
            ADD_FAILURE() << "cannot start " << command;
            return;
        }
        window = WaitForWindow(
            0, [&](HWND w) { return Ours(w) && WindowText(w) == "Hi-score sandbox: play"; });
    }
    ~Interactive() {
        if (process_.hProcess != nullptr) {
            TerminateProcess(process_.hProcess, 1);
            Forget();
        }
    }
    Interactive(const Interactive&) = delete;
    Interactive& operator=(const Interactive&) = delete;

    bool Ours(HWND w) const {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        return owner == process_.dwProcessId;
    }

    // Closing the window ends the program; its exit code.
    DWORD Close() {
        if (process_.hProcess == nullptr) {
            return STILL_ACTIVE;
        }
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(process_.hProcess, kWindowWait), WAIT_OBJECT_0);
        DWORD code = 1;
        GetExitCodeProcess(process_.hProcess, &code);
        if (code == STILL_ACTIVE) {
            TerminateProcess(process_.hProcess, 1);
        }
        Forget();
        return code;
    }

    HWND window = nullptr;

  private:
    void Forget() {
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        process_ = PROCESS_INFORMATION{};
    }

    PROCESS_INFORMATION process_{};
};

// Without a script the sandbox opens its play window. Opened with its frames paused, it draws a new
// object (Ctrl+N) in the frame at every paint, runs one frame at each F8 and counts them in its
// status panel: HandleRunObject put off at the first and done at the second. So its picture, the
// README's, shows frame 3 in every run. Closing the window ends the program.
TEST(SandboxProgram, OpensInteractivelyAndDrawsANewObject) {
    Interactive sandbox(" --paused");
    HWND window = sandbox.window;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BringToFront(window));
    EXPECT_TRUE(Succeeded(PressKeyWith(VK_CONTROL, 'N')));
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(Succeeded(PressKey(VK_F8)));
    }
    const auto panelFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The default colour is pure red; the frame shows none of it until the object is drawn.
    int redPixels = 0;
    bool counted = false;
    UniqueBitmap shot;
    const bool drawn = WaitUntil([&] {
        shot = CaptureWindow(window);
        const Pixels picture = PixelsOf(shot.get());
        redPixels = static_cast<int>(
            std::count_if(picture.rgb.begin(), picture.rgb.end(), [](uint32_t rgb) {
                return ((rgb >> 16) & 0xff) > 200 && ((rgb >> 8) & 0xff) < 80 && (rgb & 0xff) < 80;
            }));
        const RECT panel{640, 0, picture.width, picture.height};
        counted = ShowsText(picture, panel, "frame 3   (paused)", panelFont) &&
                  ShowsText(picture, panel, "HandleRunObject: gave 3, done", panelFont);
        return redPixels > 100 && counted;
    });
    EXPECT_TRUE(drawn) << redPixels << " red pixels; the three frames "
                       << (counted ? "shown" : "not shown");
    // The menu bar shows its four menus, the module's Actions among them, in the menus' font (the
    // letters after each underlined key).
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const UniqueFont menuFont(CreateFontIndirectA(&metrics.lfMenuFont));
    const Pixels picture = PixelsOf(shot.get());
    const RECT bar{0, 0, picture.width, 60};
    for (const char* menu : {"bject", "layers", "ctions", "ditor"}) {
        EXPECT_TRUE(ShowsText(picture, bar, menu, menuFont.get())) << menu;
    }
    // The picture kept is the one that showed the table.
    EXPECT_TRUE(SavePng(shot.get(), TestPicturePath()));

    EXPECT_EQ(sandbox.Close(), 0u);
}

// The play window's shortcuts and its prompt: F1 gives player 1 another 100, Shift+F1 asks for
// the score with the one the player has, and what is typed there becomes the score.
TEST(SandboxProgram, ShortcutsAndThePromptSetAPlayersScore) {
    Interactive sandbox;
    const auto scorePrompt = [&] {
        return WaitForWindow(0, [&](HWND w) {
            return sandbox.Ours(w) && ClassOf(w) == "#32770" &&
                   WindowText(w) == "Score of player 1";
        });
    };
    // Asked of the box itself: the system answers another program's edit box with its caption.
    const auto answer = [](HWND prompt) {
        char text[64] = {};
        SendMessageA(GetDlgItem(prompt, IDC_PROMPT_EDIT), WM_GETTEXT, sizeof text,
                     reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    const auto offered = [&](HWND prompt, const char* text) {
        return WaitUntil([&] { return answer(prompt) == text; });
    };
    ASSERT_NE(sandbox.window, nullptr);
    ASSERT_TRUE(BringToFront(sandbox.window));
    EXPECT_TRUE(Succeeded(PressKey(VK_F1)));
    EXPECT_TRUE(Succeeded(PressKey(VK_F1)));
    EXPECT_TRUE(Succeeded(PressKeyWith(VK_SHIFT, VK_F1)));
    HWND prompt = scorePrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(offered(prompt, "200")) << answer(prompt);
    ASSERT_TRUE(BringToFront(prompt));
    EXPECT_TRUE(Succeeded(ClearFocusedEdit()));
    EXPECT_TRUE(Succeeded(TypeText("1234")));
    EXPECT_TRUE(Succeeded(PressKey(VK_RETURN)));
    EXPECT_TRUE(WaitForWindowGone(prompt));

    ASSERT_TRUE(BringToFront(sandbox.window));
    EXPECT_TRUE(Succeeded(PressKeyWith(VK_SHIFT, VK_F1)));
    prompt = scorePrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(offered(prompt, "1234")) << answer(prompt);
    // The box with the score typed before, and both buttons, drawn.
    EXPECT_EQ(SaveDialogPicture(prompt), (std::vector<std::string>{"1234", "OK", "Cancel"}));
    ASSERT_TRUE(BringToFront(prompt));
    EXPECT_TRUE(Succeeded(PressKey(VK_ESCAPE)));
    EXPECT_TRUE(WaitForWindowGone(prompt));
    EXPECT_EQ(sandbox.Close(), 0u);
}

} // namespace
