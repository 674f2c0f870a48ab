// Pictures of what the module drew, saved as PNG through the platform's imaging component.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "hiscore/win32/owned.h"

// Writes the bitmap as a PNG file; true when the file was written.
bool SavePng(HBITMAP bitmap, const std::string& path);

// A copy of what the window shows on the screen now, as a new bitmap.
UniqueBitmap CaptureWindow(HWND window);

// Captures the window and saves it; true when the file was written.
bool SaveWindowPng(HWND window, const std::string& path);

// A copy of the window from the screen once the copy shows every visible control of the window
// (ShownControls finds none missing): taken again until then, for at most timeoutMs, after
// which the last copy is given. A control paints in its own time after its dialog opens.
UniqueBitmap CaptureWhenDrawn(HWND window, DWORD timeoutMs);

// A picture's pixels for looking at: 0x00RRGGBB, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
};
Pixels PixelsOf(HBITMAP bitmap);
// A PNG file's pixels; none (0 x 0) when it cannot be read.
Pixels PixelsOfPng(const std::string& path);

// Whether the text, drawn in the font (one line), appears in the picture within the rectangle:
// at some place there the pixels of its glyphs are all of one colour and the pixels around them
// within its bounds all of others, whatever the colours (a selected text, say). False for an
// empty text.
bool ShowsText(const Pixels& picture, const RECT& within, const std::string& text, HFONT font);

// Whether the rectangle holds more than one colour: something is drawn in it.
bool ShowsAnything(const Pixels& picture, const RECT& within);

// What the picture of the window shows of its visible controls, in their order (the tab order
// of a dialog): for a control with a text, the text where the picture shows it at the control's
// place in the control's font; for a list box, the text of each visible item so; for a control
// without a text, its class in brackets ("[ScrollBar]") where anything is drawn at its place.
// Whatever the picture does not show is "missing: " and the control's class and text.
std::vector<std::string> ShownControls(HWND window, const Pixels& picture);

// A 32-bit top-down DIB section of the given size for drawing into, with its bits. The DC and
// the bitmap are lent; the surface owns them.
struct DrawingSurface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr; // what the DC held before the bitmap
    uint32_t* pixels = nullptr; // 0x00RRGGBB, rows top to bottom
    int width = 0;
    int height = 0;

    DrawingSurface(int width, int height, COLORREF background);
    // Puts back what the DC held, so that the bitmap is free for its owner to delete.
    ~DrawingSurface() { SelectObject(dc, previous); }
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    // The pixel as a COLORREF (0x00BBGGRR).
    COLORREF At(int x, int y) const;

  private:
    UniqueDc ownedDc_;
    UniqueBitmap ownedBitmap_;
};
