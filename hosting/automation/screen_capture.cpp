/*
 * Copies a window's pixels from the screen, for saving at once or for repeated copying until the
 * control check finds nothing missing. SaveWindowPng and CaptureWhenDrawn both go through
 * CaptureWindow. The copy is read from the screen and not from the window, so whatever covers the
 * window lands in the picture and the window has to be in front.
 */
#include "hosting/automation/screen_capture.h"

#include <algorithm>

#include "hiscore/win32/owned.h"
#include "hosting/automation/png_file.h"
#include "hosting/automation/shown_controls.h"
#include "hosting/automation/window_waits.h"

namespace {

bool NoneMissing(const std::vector<std::string>& shown) {
    return std::none_of(shown.begin(), shown.end(),
                        [](const std::string& s) { return s.rfind("missing: ", 0) == 0; });
}

} // namespace

UniqueBitmap CaptureWindow(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const UniqueWindowDc screen = GetWindowDc(nullptr);
    const UniqueDc memory(CreateCompatibleDC(screen.get().dc));
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get().dc, width, height));
    // Declared after the bitmap and the memory DC, so it is destroyed before them.
    const SelectObjectRestorer selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get().dc, bounds.left, bounds.top, SRCCOPY);
    return bitmap;
}

bool SaveWindowPng(HWND window, const std::string& path) {
    const UniqueBitmap bitmap = CaptureWindow(window);
    return SavePng(bitmap.get(), path);
}

UniqueBitmap CaptureWhenDrawn(HWND window, DWORD timeoutMs) {
    UniqueBitmap picture;
    WaitUntil(
        [&] {
            // Each poll replaces the picture, so a timeout leaves the last copy; the caller must
            // check again for what it lacks.
            picture = CaptureWindow(window);
            return NoneMissing(ShownControls(window, PixelsOf(picture.get())));
        },
        timeoutMs);
    return picture;
}
