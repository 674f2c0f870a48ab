// Pictures of what the module drew, saved as PNG through the platform's imaging component.
#pragma once

#include <string>

#include <windows.h>

#include "hiscore/win32/owned.h"

// Writes the bitmap as a PNG file; true when the file was written.
bool SavePng(HBITMAP bitmap, const std::string& path);

// A copy of what the window shows on the screen now, as a new bitmap.
UniqueBitmap CaptureWindow(HWND window);

// Captures the window and saves it; true when the file was written.
bool SaveWindowPng(HWND window, const std::string& path);

// build/pictures/NAME beside the test programs' folder, the folder made if needed.
std::string PicturePath(const char* name);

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
