// The stand-in's own tools for the GUI tests: if these fail, a dialog test's failure says nothing.
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "automation/gui_driver.h"
#include "automation/picture.h"

namespace {

// MessageBoxA returns only when the box has been answered, so the driver is made before the call,
// and its script does the answering meanwhile. Both results are checked after the driver's scope
// has closed.
TEST(GuiDriver, AnswersAMessageBoxWithEnter) {
    std::string seen;
    int result = 0;
    {
        DialogDriver driver([&](DWORD ui) {
            HWND box = WaitForDialog(ui);
            ASSERT_NE(box, nullptr);
            seen = WindowText(box);
            ASSERT_TRUE(BringToFront(box));
            PressKey(VK_RETURN);
            EXPECT_TRUE(WaitForWindowGone(box));
        });
        result = MessageBoxA(nullptr, "Question", "Driver", MB_OKCANCEL);
    }
    // The text of a message box window is its caption, "Driver", and not the question inside it.
    EXPECT_EQ(seen, "Driver");
    // Enter presses the default button, which is the first one, OK, as the flags name no other.
    EXPECT_EQ(result, IDOK);
}

TEST(GuiDriver, TypesIntoTheFocusedEdit) {
    HWND frame = CreateWindowExA(0, "STATIC", "Frame", WS_POPUP | WS_VISIBLE | WS_CAPTION, 100, 100,
                                 300, 120, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                                frame, nullptr, nullptr, nullptr);
    ASSERT_TRUE(BringToFront(frame));
    SetFocus(edit);
    std::string text;
    {
        DialogDriver driver([&](DWORD) {
            TypeText("Ann 42");
            // The keys reach the edit only through the message loop below, so the text is awaited
            // before it is read.
            WaitUntil([&] { return WindowText(edit) == "Ann 42"; });
            text = WindowText(edit);
            PostMessageA(frame, WM_CLOSE, 0, 0);
        });
        MSG message;
        while (IsWindow(frame) && GetMessageA(&message, nullptr, 0, 0) > 0) {
            // Destroying this frame posts no WM_QUIT, so the loop is left here by hand.
            if (message.hwnd == frame && message.message == WM_CLOSE) {
                DestroyWindow(frame);
                break;
            }
            // The edit inserts text on WM_CHAR, which this call makes out of the key messages.
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    EXPECT_EQ(text, "Ann 42");
}

TEST(Picture, SavesADrawingAsPng) {
    DrawingSurface surface(64, 32, RGB(255, 255, 255));
    RECT box{8, 8, 24, 24};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(surface.dc, &box, brush);
    DeleteObject(brush);
    // FillRect leaves out the right and bottom edges, so red covers 8 to 23 on both axes: x 10 is
    // inside and x 30 outside.
    EXPECT_EQ(surface.At(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(surface.At(30, 10), RGB(255, 255, 255));
    const std::string path = PicturePath("driver_selftest.png");
    // A picture left by an earlier run must not pass for this one.
    std::remove(path.c_str());
    ASSERT_TRUE(SavePng(surface.bitmap, path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    // Bytes 1 to 3 of a PNG file's eight-byte signature are these letters. The array starts
    // zeroed, so a short read fails here too.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

} // namespace
