// The sandbox host run by script: the object's life through its entry points, the frame loop on
// a stand-in display without a window, the default session end to end, and the program's exit
// for a script it does not understand.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "sandbox/session.h"
#include "automation/gui_driver.h"
#include "automation/picture.h"

namespace {

class SandboxSession : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // session without asking again.
        ASSERT_TRUE(session.Ready());
        // The recorded calls do not belong to the fixture, so those of an earlier test would
        // otherwise be counted in this one.
        ClearRecordedCalls();
    }

    // A script that does not parse fails the test at once. The result tells only how the steps
    // went, so a test that expects a step to fail can write EXPECT_FALSE(Run(...)).
    bool Run(const std::string& text) {
        const Script script = ParseScript(text);
        EXPECT_TRUE(script.errors.empty()) << ErrorText(script);
        return session.Run(script);
    }
    // The features a test needs; the others' branches bring them into the module.
    bool Lacks(std::initializer_list<uint16_t> ordinals) {
        for (uint16_t ordinal : ordinals) {
            if (!session.Module().Has(ordinal)) {
                // Only the first missing feature is named. The skip itself is left to the test,
                // because GTEST_SKIP returns from just the function it stands in.
                missing = ModuleBinding::MissingText(ordinal);
                return true;
            }
        }
        return false;
    }
    int Count(const char* name) { return static_cast<int>(RecordedCalls(name).size()); }

    // Declared before the session, which writes to it: members are made in this order and
    // destroyed in reverse, so the log outlives the session.
    Log log{false};
    Session session{ModulePath(), "", log};
    std::string missing;
};

TEST_F(SandboxSession, AnObjectSavesItsShownEntriesAndANewOneLoadsThem) {
    ASSERT_TRUE(Run("section \"Sandbox life\"\nforget\ncreate\ndestroy\nprint file\n"));
    const std::vector<std::string> lines = ScoreFileSection("Sandbox life");
    ASSERT_EQ(lines.size(), 20u); // the 10 shown entries, a name and a score each
    // The section holds name and score in turn, N0, S0 up to N9, S9. Entries count from 0 here and
    // from 1 in the printed table.
    EXPECT_EQ(lines.front(), "N0=Empty");
    EXPECT_EQ(lines.back(), "S9=0");
    EXPECT_NE(log.Kept().find("section [Sandbox life] of "), std::string::npos);
    // One search over two lines also proves that they follow each other.
    EXPECT_NE(log.Kept().find("  N9=Empty\n  S9=0\n"), std::string::npos);
    EXPECT_EQ(session.Failures(), 0);
}

TEST_F(SandboxSession, StepsOnAnObjectThatIsNotThereFailWithTheirLine) {
    EXPECT_FALSE(Run("destroy\n\nframes 2\n"));
    EXPECT_EQ(session.Failures(), 2);
    EXPECT_NE(log.Kept().find("line 1: destroy: no object was destroyed"), std::string::npos);
    EXPECT_NE(log.Kept().find("line 3: frames: there is no object"), std::string::npos);
}

TEST_F(SandboxSession, AMissingModuleIsReportedNotRun) {
    // A log of its own, declared before the session that writes to it.
    Log quiet(false);
    Session lost("Z:\\nowhere\\hiscore.dll", "", quiet);
    EXPECT_FALSE(lost.Ready());
    EXPECT_NE(quiet.Kept().find("cannot load the module Z:\\nowhere\\hiscore.dll"),
              std::string::npos);
}

TEST_F(SandboxSession, FramesRunOnTheStandInDisplayWithoutAWindow) {
    ASSERT_TRUE(Run("section \"Sandbox frames\"\nforget\n"));
    PlayFace& play = session.Play();
    play.Render();
    // Nothing has been created yet, so the frame shows its background.
    EXPECT_EQ(play.PixelAt(5, 5), kFrameBackground);
    // The assignment replaces all the option bits, which leaves CheckAtStart off. NameFirst also
    // puts the names in the left column, as the cells checked below expect.
    session.Host().settings->options = NameFirst; // nobody is asked at the start of the frame
    ASSERT_TRUE(play.Create());
    const uint32_t first = play.Frame();
    play.Frame();
    EXPECT_EQ(play.Frames(), 2u);
    // Asked only here because the frame count above holds without these features. The object is
    // destroyed before the skip, which leaves the test at once.
    if (Lacks({entry::kHandleRunObject, entry::kDisplayRunObject})) {
        play.Destroy();
        GTEST_SKIP() << missing;
    }
    // 3 tells the host that the object needs no more calls: the second frame made none.
    EXPECT_EQ(first, 3u);
    EXPECT_FALSE(play.HandleWanted());
    // Cleared so that the cells below are those of the third frame alone.
    ClearRecordedCalls();
    play.Frame();
    const std::vector<HostCall> cells = RecordedCalls("HostDrawText");
    ASSERT_EQ(cells.size(), 20u); // names, then scores, of 10 rows
    EXPECT_EQ(cells[0].texts[0], "Empty");
    // The table is 200 wide from 220: the names take three quarters, 220 to 370, and the scores
    // the last one, 370 to 420. Cells 0 to 9 are names and 10 to 19 scores, so cell 19 ends at the
    // table's right edge.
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
            // The limits are loose because smoothed letters blend with the background at their
            // edges.
            const bool red = GetRValue(pixel) > 150 && GetGValue(pixel) < 100;
            // Right and bottom edges are outside, as in a Win32 rectangle: 200 by 150 pixels, or
            // 15 for each of the 10 rows.
            const bool within = x >= 220 && x < 420 && y >= 165 && y < 315;
            if (red) {
                ++(within ? inside : outside);
            }
        }
    }
    // A missing table would also leave nothing outside, so a fair amount of red must be found
    // inside.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(SavePng(play.FrameBitmap(), PicturePath("sandbox_frame_loop.png")));
    play.Destroy();
}

TEST_F(SandboxSession, TheDefaultSessionPrintsTheTableBeforeAndAfterTheReload) {
    if (Lacks({entry::kHandleRunObject, entry::kDisplayRunObject, entry::kGetRunObjectInfos})) {
        GTEST_SKIP() << missing;
    }
    std::string text;
    // The script is read from its own file, so this test fails when that file and the expected
    // text below drift apart.
    ASSERT_TRUE(ReadTextFile(DefaultScriptPath(), text)) << DefaultScriptPath();
    ASSERT_TRUE(Run(text)) << log.Kept();
    const std::string& out = log.Kept();
    // Each dialog is known by the score in its title, which ties the answer to the player who
    // reached it.
    EXPECT_NE(out.find("answered the name dialog \"Hi-score - Player 1500\" with \"Ann\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("answered the name dialog \"Hi-score - Player 900\" with \"Bob\""),
              std::string::npos);
    // The rows run from the highest score down. One string holds five rows, so their order and
    // spacing are checked together.
    const std::string table = "   1. Cy                             5000\n"
                              "   2. Ann                            1500\n"
                              "   3. Bob                             900\n"
                              "   4. Dee                             700\n"
                              "   5. Empty                             0\n";
    const size_t before = out.find(table);
    ASSERT_NE(before, std::string::npos) << out;
    // The second search begins at the line about the destroyed object, so the first printing
    // cannot satisfy it. If that line is absent, the search starts past the end and finds nothing,
    // which fails too.
    EXPECT_NE(out.find(table, out.find("destroyed the object")), std::string::npos)
        << "the reloaded table differs";
    const std::vector<std::string> stored = ScoreFileSection(kDefaultSection);
    const std::vector<std::string> head(stored.begin(), stored.begin() + 8);
    // The first four entries, a name and a score each, in the same order as the printed rows.
    EXPECT_EQ(head, (std::vector<std::string>{"N0=Cy", "S0=5000", "N1=Ann", "S1=1500", "N2=Bob",
                                              "S2=900", "N3=Dee", "S3=700"}));
    ASSERT_EQ(stored.size(), 20u);
    EXPECT_EQ(stored[19], "S9=0");
    // Kept in a variable so that begin and end belong to the same list.
    const auto pictures = session.Pictures();
    EXPECT_NE(
        std::find_if(pictures.begin(), pictures.end(),
                     [](const std::string& p) { return p.find("table.png") != std::string::npos; }),
        pictures.end());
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
    // The score enters the table all the same; only the name's column is blank.
    EXPECT_NE(log.Kept().find("   1.                                 400"), std::string::npos);
}

// The program itself: a script it does not understand runs nothing and exits with 2.
TEST(SandboxProgram, ExitsWithTheLineOfAStepItDoesNotUnderstand) {
    const std::string script = PicturePath("bad_script.txt");
    {
        // The inner scope closes the file, so its text is written out before the program reads it.
        std::ofstream file(script);
        file << "create\n# fine so far\nfly away\n";
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    // Both ends were made inheritable; the program is to get only the end it writes to.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    // The paths are quoted because a folder name may hold spaces. CreateProcess gets the text
    // through data(), since it asks for a buffer it may write to.
    std::string command =
        "\"" + ProgramFolder() + "sandbox.exe\" --no-window --script \"" + script + "\"";
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &start, &process));
    // Our copy of the write end must go before the reading starts. While it is open the pipe never
    // reports its end, and the loop below would wait for ever after the program has exited.
    CloseHandle(writeEnd);
    std::string output;
    char chunk[256];
    DWORD got = 0;
    // Reading comes before waiting for the exit: a program that filled the pipe would block in its
    // write and never end. The loop stops when the last write end is closed and ReadFile fails.
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        output.append(chunk, got);
    }
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);
    EXPECT_EQ(code, 2u);
    EXPECT_NE(output.find("line 3: no step \"fly\""), std::string::npos) << output;
    EXPECT_EQ(output.find("created an object"), std::string::npos) << "a step ran";
}

// Without a script the sandbox opens its play window; a new object (Ctrl+N) is drawn in the frame
// at every paint, and closing the window ends the program.
TEST(SandboxProgram, OpensInteractivelyAndDrawsANewObject) {
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    std::string command = "\"" + ProgramFolder() + "sandbox.exe\"";
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &start, &process));
    const DWORD program = process.dwProcessId;
    HWND window = WaitForWindow(0, [&](HWND w) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        // The title alone could belong to another sandbox that is open, so the window's process
        // must match as well.
        return owner == program && WindowText(w) == "Hi-score sandbox: play";
    });
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BringToFront(window));
    PressKeyWith(VK_CONTROL, 'N');

    // The default colour is pure red; the frame shows none of it until the object is drawn.
    int redPixels = 0;
    // The paint comes some time after the key, so each try takes a new picture. The count lives
    // outside the lambda, so that a failure can report the last one.
    const bool drawn = WaitUntil([&] {
        HBITMAP shot = CaptureWindow(window);
        BITMAP info{};
        GetObjectA(shot, sizeof info, &info);
        // The picture is copied into a surface of the same size because that one can be read pixel
        // by pixel.
        DrawingSurface surface(info.bmWidth, info.bmHeight, RGB(0, 0, 0));
        HDC source = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(source, shot);
        BitBlt(surface.dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while a device context holds it, so it is taken out before
        // the context goes and the picture is deleted further down.
        SelectObject(source, previous);
        DeleteDC(source);
        // Set back for every try; otherwise a few stray pixels would add up over the tries and
        // pass for a table.
        redPixels = 0;
        for (int y = 0; y < surface.height; ++y) {
            for (int x = 0; x < surface.width; ++x) {
                const COLORREF pixel = surface.At(x, y);
                redPixels +=
                    GetRValue(pixel) > 200 && GetGValue(pixel) < 80 && GetBValue(pixel) < 80 ? 1
                                                                                             : 0;
            }
        }
        DeleteObject(shot);
        return redPixels > 100;
    });
    EXPECT_TRUE(drawn) << redPixels << " red pixels";
    EXPECT_TRUE(SaveWindowPng(window, PicturePath("sandbox_interactive.png")));

    // Posted and not sent, so the test is not held up if the window does not respond; the wait
    // below has a limit.
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, kWindowWait), WAIT_OBJECT_0);
    // Starts at a failing value, so the last check cannot pass if the exit code is not obtained.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    // The program outlasted the wait. It is ended so that it does not stay behind after the test,
    // and code keeps its value, so the last check still fails.
    if (code == STILL_ACTIVE) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    EXPECT_EQ(code, 0u);
}

} // namespace
