// A picture in memory: a bitmap's pixels for looking at, and a surface to draw one on.
#pragma once

#include <cstdint>
#include <vector>

#include <windows.h>

#include "hiscore/win32/owned.h"

// A picture's pixels for looking at: 0x00RRGGBB, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
};
Pixels PixelsOf(HBITMAP bitmap);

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
