/*
 * Copies a bitmap's pixels out of GDI, or provides a bitmap that GDI draws on and whose pixels can
 * be read in place. Both use 32 bits a pixel, so rows need no padding and pixel (x, y) is at y *
 * width + x.
 */
#include "hosting/automation/picture.h"

#include "hiscore/win32/owned.h"

Pixels PixelsOf(HBITMAP bitmap) {
    BITMAP shape{};
    GetObjectA(bitmap, sizeof shape, &shape);
    Pixels picture;
    picture.width = shape.bmWidth;
    picture.height = shape.bmHeight;
    picture.rgb.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    // A negative height asks for rows from the top down; a positive one would give them bottom up.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const UniqueDc dc(CreateCompatibleDC(nullptr));
    if (GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(picture.height), picture.rgb.data(), &info,
                  DIB_RGB_COLORS) == 0) {
        // A failed copy comes back as an empty picture of size 0 by 0.
        picture.rgb.clear();
        picture.width = picture.height = 0;
    }
    for (uint32_t& pixel : picture.rgb) {
        pixel &= 0xffffff;
    }
    return picture;
}

DrawingSurface::DrawingSurface(int w, int h, COLORREF background) : width(w), height(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ownedDc_.reset(CreateCompatibleDC(nullptr));
    dc = ownedDc_.get();
    ownedBitmap_.reset(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bitmap = ownedBitmap_.get();
    pixels = static_cast<uint32_t*>(bits);
    // Kept for the destructor, as GDI does not delete a bitmap still selected into a DC.
    previous = SelectObject(dc, bitmap);
    const UniqueBrush brush(CreateSolidBrush(background));
    RECT all{0, 0, w, h};
    FillRect(dc, &all, brush.get());
    GdiFlush();
}

COLORREF DrawingSurface::At(int x, int y) const {
    // GDI may batch drawing calls, so they are flushed before memory is read. The point must lie
    // inside the surface. The stored 0x00112233 comes back as 0x00332211.
    GdiFlush();
    const uint32_t pixel =
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return RGB((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
}
