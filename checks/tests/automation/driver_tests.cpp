// The tools that the GUI tests and the sandbox drive windows with: if these fail, a dialog test's
// failure says nothing.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "checks/tests/support/input_check.h"
#include "hosting/automation/gui_driver.h"
#include "hosting/automation/glyph_search.h"
#include "hosting/automation/picture.h"
#include "hosting/automation/png_file.h"
#include "checks/tests/support/test_pictures.h"

namespace {

// MessageBoxA does not return until the box is answered, so the driver has to be started before
// the call and do its work while the call waits.
TEST(GuiDriver, AnswersAMessageBoxWithEnter) {
    std::string seen;
    int result = 0;
    {
        DialogDriver driver([&](DWORD ui) {
            HWND box = WaitForDialog(ui);
            ASSERT_NE(box, nullptr);
            seen = WindowText(box);
            ASSERT_TRUE(BringToFront(box));
            EXPECT_TRUE(PressKey(VK_RETURN));
            EXPECT_TRUE(WaitForWindowGone(box));
        });
        result = MessageBoxA(nullptr, "Question", "Driver", MB_OKCANCEL);
    }
    EXPECT_EQ(seen, "Driver");
    // OK is the default button of an MB_OKCANCEL box, so Enter has to give IDOK.
    EXPECT_EQ(result, IDOK);
}

TEST(GuiDriver, TypesIntoTheFocusedEdit) {
    HWND frame = CreateWindowExA(0, "STATIC", "Frame", WS_POPUP | WS_VISIBLE | WS_CAPTION, 100, 100,
                                 300, 120, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                                frame, nullptr, nullptr, nullptr);
    ASSERT_TRUE(BringToFront(frame));
    // SetFocus reaches only windows of the calling thread's own message queue, so the focus is set
    // here and not in the driver's callback.
    SetFocus(edit);
    std::string text;
    {
        DialogDriver driver([&](DWORD) {
            EXPECT_TRUE(Succeeded(TypeText("Ann 42")));
            // The typed keys reach the edit only as the loop below dispatches them, so the text is
            // awaited before the frame is told to close.
            WaitUntil([&] { return WindowText(edit) == "Ann 42"; });
            text = WindowText(edit);
            PostMessageA(frame, WM_CLOSE, 0, 0);
        });
        MSG message;
        while (IsWindow(frame) && GetMessageA(&message, nullptr, 0, 0) > 0) {
            // A window can be destroyed only by the thread that created it, so the driver posts
            // WM_CLOSE and this loop does the destroying. The break is needed because nothing here
            // posts a WM_QUIT that would end GetMessageA.
            if (message.hwnd == frame && message.message == WM_CLOSE) {
                DestroyWindow(frame);
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    EXPECT_EQ(text, "Ann 42");
}

// A frame with two buttons side by side that counts the clicks each one reports.
struct ClickCounts {
    int left = 0;
    int right = 0;
};
// At namespace scope because the window procedure is a plain function and cannot capture a test's
// locals. Each test that clicks must clear it first, or counts from an earlier test would carry
// over.
ClickCounts clicks;
constexpr int kLeftButton = 101;
constexpr int kRightButton = 102;

LRESULT CALLBACK CountingFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        ++(LOWORD(wParam) == kLeftButton ? clicks.left : clicks.right);
        return 0;
    }
    // DefWindowProcA answers WM_CLOSE by destroying the window, which leads here. The WM_CLOSE
    // that a driver posts thus becomes the WM_QUIT that ends PumpUntilQuit.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Creates the frame and hands back its two buttons. A second call in the same process finds the
// class already registered; that registration fails without harm, and the frame is made from the
// first one.
HWND MakeButtonFrame(HWND& left, HWND& right) {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = CountingFrame;
    frameClass.hInstance = GetModuleHandleA(nullptr);
    frameClass.lpszClassName = "DriverTestFrame";
    // A window class names a system colour by its index plus one, so that index 0 is not taken for
    // a null brush.
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassA(&frameClass);
    HWND frame =
        CreateWindowExA(0, "DriverTestFrame", "Buttons", WS_POPUP | WS_VISIBLE | WS_CAPTION, 100,
                        100, 320, 120, nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument carries the control's id, which comes back in the low
    // word of wParam with WM_COMMAND.
    left = CreateWindowExA(0, "BUTTON", "Left", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 20, 120,
                           30, frame, reinterpret_cast<HMENU>(kLeftButton), nullptr, nullptr);
    right =
        CreateWindowExA(0, "BUTTON", "Right", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 180, 20, 120,
                        30, frame, reinterpret_cast<HMENU>(kRightButton), nullptr, nullptr);
    return frame;
}

// Runs the windows of the test's thread while a driver works on them. GetMessageA gives 0 for
// WM_QUIT and -1 for an error, and the comparison with 0 ends the loop on both.
void PumpUntilQuit() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

TEST(GuiDriver, AClickLandsOnItsTargetWhereverThePointerStood) {
    clicks = {};
    HWND left = nullptr, right = nullptr;
    HWND frame = MakeButtonFrame(left, right);
    ASSERT_TRUE(BringToFront(frame));
    bool first = false, second = false;
    ClickCounts afterFirst;
    {
        DialogDriver driver([&](DWORD) {
            // In client coordinates the left button spans x 10 to 129 and y 20 to 49, so this
            // point lies well inside it.
            POINT onLeft{60, 35};
            ClientToScreen(frame, &onLeft);
            for (bool* done : {&first, &second}) {
                // The pointer stands on the other button when the click is asked for.
                SetCursorPos(onLeft.x, onLeft.y);
                *done = static_cast<bool>(Click(right));
                if (done == &first) {
                    // Copied between the two clicks, because the final count of 2 could not show
                    // whether the first click had been counted by the time Click returned.
                    afterFirst = clicks;
                }
            }
            PostMessageA(frame, WM_CLOSE, 0, 0);
        });
        PumpUntilQuit();
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(afterFirst.right, 1) << "the click was taken before Click returned";
    EXPECT_EQ(clicks.right, 2);
    EXPECT_EQ(clicks.left, 0);
}

TEST(GuiDriver, AClickOnAWindowThatAnotherCoversIsRefused) {
    clicks = {};
    HWND left = nullptr, right = nullptr;
    HWND frame = MakeButtonFrame(left, right);
    ASSERT_TRUE(BringToFront(frame));
    RECT box{};
    GetWindowRect(right, &box);
    // The cover reaches 5 pixels past the button on each side, hence the 10 added to width and
    // height. GetWindowRect gives screen coordinates, which a popup window takes as they are.
    HWND cover =
        CreateWindowExA(WS_EX_TOPMOST, "STATIC", "Cover", WS_POPUP | WS_VISIBLE | WS_BORDER,
                        box.left - 5, box.top - 5, box.right - box.left + 10,
                        box.bottom - box.top + 10, nullptr, nullptr, nullptr, nullptr);
    // Starts as true, so that a callback that never got as far as the click cannot pass for a
    // refusal.
    bool clicked = true;
    std::string why;
    {
        DialogDriver driver([&](DWORD) {
            const InputResult click = Click(right);
            clicked = static_cast<bool>(click);
            why = click.Why();
            PostMessageA(frame, WM_CLOSE, 0, 0);
        });
        PumpUntilQuit();
    }
    // Removed only after the driver's block has ended, so that the button stays covered while the
    // click is tried.
    DestroyWindow(cover);
    EXPECT_FALSE(clicked);
    EXPECT_EQ(why, "the point is under another window: Static \"Cover\"");
    EXPECT_EQ(clicks.right, 0);
}

TEST(Picture, SavesADrawingAsPng) {
    DrawingSurface surface(64, 32, RGB(255, 255, 255));
    // FillRect leaves out the right and bottom edges, so the red covers 8 to 23 both ways: (10,
    // 10) is inside it and (30, 10) is not.
    RECT box{8, 8, 24, 24};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(surface.dc, &box, brush);
    DeleteObject(brush);
    EXPECT_EQ(surface.At(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(surface.At(30, 10), RGB(255, 255, 255));
    const std::string path = TestPicturePath();
    // Without this, a picture left by an earlier run could satisfy the signature check below.
    std::remove(path.c_str());
    ASSERT_TRUE(SavePng(surface.bitmap, path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    // A PNG file starts with a byte that is not a letter; the letters "PNG" are the second to
    // fourth bytes.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

// A picture is made whole beside its place and renamed into it, over the one that was there; its
// temporary name is written down first in the list that the environment names, for the run that
// stops the program midway (scripts/run-sandbox.sh) to remove, and is gone once the picture is
// in place. A picture that cannot be written leaves no temporary file either.
TEST(Picture, IsMadeUnderAListedTemporaryNameAndRenamedIntoPlace) {
    DrawingSurface surface(40, 20, RGB(255, 255, 255));
    RECT box{0, 0, 10, 10};
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(surface.dc, &box, brush);
    DeleteObject(brush);
    const std::string path = TestPicturePath();
    { std::ofstream(path, std::ios::binary) << "the picture of an earlier run"; }
    std::string list = TestPicturePath("writing-list");
    list.replace(list.size() - 4, 4, ".txt");
    std::remove(list.c_str());
    const std::string missing = TestOutputFolder() + "\\no such folder\\picture.png";
    ASSERT_TRUE(SetEnvironmentVariableA("HISCORE_WRITING_LIST", list.c_str()));
    // Both results are only kept here and checked after the variable is removed again, so that no
    // failed assertion can leave it set for the tests that follow.
    const bool saved = SavePng(surface.bitmap, path);
    const bool savedWhereNoFolder = SavePng(surface.bitmap, missing);
    SetEnvironmentVariableA("HISCORE_WRITING_LIST", nullptr);
    EXPECT_TRUE(saved);
    EXPECT_FALSE(savedWhereNoFolder);

    const Pixels picture = PixelsOfPng(path);
    ASSERT_EQ(picture.width, 40);
    // Pixels are indexed as row * width + column, so this is (5, 5), inside the box. Blue is the
    // low byte here, unlike in a COLORREF, where RGB(0, 0, 255) is 0xff0000.
    EXPECT_EQ(picture.rgb[5 * 40 + 5], 0x0000ffu);
    EXPECT_EQ(picture.rgb[15 * 40 + 30], 0xffffffu);
    std::ifstream listed(list);
    std::vector<std::string> names;
    for (std::string line; std::getline(listed, line);) {
        names.push_back(line);
    }
    // Two names, because the picture that could not be written was listed too: the name goes into
    // the list before the file is made.
    ASSERT_EQ(names.size(), 2u);
    for (size_t i = 0; i < names.size(); ++i) {
        char full[MAX_PATH] = {};
        // The list holds full paths. GetFullPathNameA works on the text alone, so it also serves
        // for the folder that does not exist.
        GetFullPathNameA((i == 0 ? path : missing).c_str(), sizeof full, full, nullptr);
        const std::string start = std::string(full) + ".writing-";
        EXPECT_EQ(names[i].substr(0, start.size()), start) << names[i];
        // substr throws when its start lies past the end. With the smaller of the two sizes, a
        // line that is too short gives an empty tag and fails the length check instead.
        const std::string tag = names[i].substr(std::min(start.size(), names[i].size()));
        EXPECT_EQ(tag.size(), 8u) << names[i];
        EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos) << names[i];
        EXPECT_EQ(GetFileAttributesA(names[i].c_str()), INVALID_FILE_ATTRIBUTES) << names[i];
    }
    EXPECT_NE(names[0], names[1]);
    std::remove(list.c_str());
}

// What the tests look for in their pictures: a text where it is drawn, in whatever colours, and
// nowhere else; a text that differs by one letter is not it.
TEST(Picture, FindsATextWhereItIsDrawnAndNowhereElse) {
    DrawingSurface surface(240, 60, RGB(192, 192, 192));
    const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const SelectObjectRestorer chosen(surface.dc, font);
    // With OPAQUE the text's background colour is painted too, so "Total" stands white on its own
    // blue ground and not on the grey of the surface.
    SetBkMode(surface.dc, OPAQUE);
    SetTextColor(surface.dc, RGB(0, 0, 0));
    SetBkColor(surface.dc, RGB(192, 192, 192));
    TextOutA(surface.dc, 10, 5, "Length of a name", 16);
    SetTextColor(surface.dc, RGB(255, 255, 255));
    SetBkColor(surface.dc, RGB(0, 0, 128));
    TextOutA(surface.dc, 150, 35, "Total", 5);
    // GDI may hold drawing calls back in a batch, so they are flushed before the bitmap's pixels
    // are read.
    GdiFlush();
    const Pixels picture = PixelsOf(surface.bitmap);
    const RECT all{0, 0, 240, 60};
    EXPECT_TRUE(ShowsText(picture, all, "Length of a name", font));
    EXPECT_TRUE(ShowsText(picture, RECT{5, 0, 140, 30}, "Length of a name", font));
    EXPECT_FALSE(ShowsText(picture, RECT{0, 30, 240, 60}, "Length of a name", font));
    EXPECT_FALSE(ShowsText(picture, all, "Length of a game", font));
    EXPECT_TRUE(ShowsText(picture, all, "Total", font)) << "white on blue";
    // An empty text counts as not shown, although it could be said to match at every place.
    EXPECT_FALSE(ShowsText(picture, all, "", font));
    EXPECT_TRUE(ShowsAnything(picture, RECT{140, 30, 240, 60}));
    // This part lies below the first text and ends 50 pixels left of "Total", so it holds nothing
    // but background.
    EXPECT_FALSE(ShowsAnything(picture, RECT{0, 40, 100, 60}));
}

} // namespace
