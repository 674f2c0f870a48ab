/*
 * Finds text in a picture by drawing it afresh in the given font and looking for its shape.
 * ShowsText draws it black on white, and FindsGlyphs slides the box of its dark pixels over the
 * area, comparing the shape and not a particular colour. ShowsAnything draws nothing and looks for
 * a second colour. Both clip the rectangle to the picture first, which keeps the indices from
 * IndexOf inside its pixels.
 */
#include "hosting/automation/glyph_search.h"

#include <algorithm>
#include <cstdint>

#include "hiscore/win32/owned.h"

namespace {

size_t IndexOf(const Pixels& picture, int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x);
}

bool Dark(uint32_t rgb) {
    const unsigned red = (rgb >> 16) & 0xff, green = (rgb >> 8) & 0xff, blue = rgb & 0xff;
    // A weighted brightness below 100 of 255: grey 99 gives 990 and is dark, grey 100 gives 1000
    // and is not.
    return red * 3 + green * 6 + blue < 100 * 10;
}

// Whether the glyphs drawn black on white on the surface appear in the picture within the area.
bool FindsGlyphs(const Pixels& picture, const RECT& area, const DrawingSurface& drawn) {
    int left = drawn.width, top = drawn.height, right = -1, bottom = -1;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (Dark(drawn.pixels[y * drawn.width + x])) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    // No pixel was dark, as with a text of spaces: there is no shape to look for.
    if (right < 0) {
        return false;
    }
    const int w = right - left + 1, h = bottom - top + 1;
    const auto glyph = [&](int x, int y) {
        return Dark(drawn.pixels[(top + y) * drawn.width + left + x]);
    };
    // The area's right and bottom are exclusive: a shape 10 wide in an area from 0 to 12 is tried
    // at x0 0, 1 and 2.
    for (int y0 = area.top; y0 + h <= area.bottom; ++y0) {
        for (int x0 = area.left; x0 + w <= area.right; ++x0) {
            const auto at = [&](int x, int y) {
                return picture.rgb[IndexOf(picture, x0 + x, y0 + y)];
            };
            uint32_t ink = 0;
            bool inkSeen = false, same = true;
            for (int y = 0; y < h && same; ++y) {
                for (int x = 0; x < w && same; ++x) {
                    if (glyph(x, y)) {
                        if (!inkSeen) {
                            ink = at(x, y), inkSeen = true;
                        }
                        same = at(x, y) == ink;
                    }
                }
            }
            // A plain patch of one colour passes the loop above; it fails here at the first pixel
            // of the box that no glyph covers.
            for (int y = 0; y < h && same; ++y) {
                for (int x = 0; x < w && same; ++x) {
                    same = glyph(x, y) || at(x, y) != ink;
                }
            }
            if (same) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool ShowsText(const Pixels& picture, const RECT& within, const std::string& text, HFONT font) {
    if (text.empty() || picture.rgb.empty()) {
        return false;
    }
    const RECT area{std::max<LONG>(within.left, 0), std::max<LONG>(within.top, 0),
                    std::min<LONG>(within.right, picture.width),
                    std::min<LONG>(within.bottom, picture.height)};
    // A "&" marks the next letter as the control's key: underlined, or not while the dialog
    // hides the keys' marks.
    const bool marked = text.find('&') != std::string::npos;
    for (const UINT marks : {marked ? UINT{DT_HIDEPREFIX} : UINT{DT_NOPREFIX}, UINT{0}}) {
        const UniqueDc dc(CreateCompatibleDC(nullptr));
        const SelectObjectRestorer fontChosen(dc.get(), font);
        RECT bounds{0, 0, 0, 0};
        DrawTextA(dc.get(), text.c_str(), -1, &bounds, DT_SINGLELINE | DT_CALCRECT | marks);
        // One pixel of margin on each side: bounds of 40 by 13 give a surface of 42 by 15, with
        // the text starting at 1, 1.
        DrawingSurface drawn(bounds.right + 2, bounds.bottom + 2, RGB(255, 255, 255));
        const SelectObjectRestorer drawnFont(drawn.dc, font);
        SetTextColor(drawn.dc, RGB(0, 0, 0));
        SetBkMode(drawn.dc, TRANSPARENT);
        RECT place{1, 1, bounds.right + 1, bounds.bottom + 1};
        DrawTextA(drawn.dc, text.c_str(), -1, &place, DT_SINGLELINE | DT_NOCLIP | marks);
        // GDI may hold drawing calls back in a batch; they must be carried out before the pixels
        // are read directly.
        GdiFlush();
        if (FindsGlyphs(picture, area, drawn)) {
            return true;
        }
        if (!marked) {
            break;
        }
    }
    return false;
}

bool ShowsAnything(const Pixels& picture, const RECT& within) {
    const RECT area{std::max<LONG>(within.left, 0), std::max<LONG>(within.top, 0),
                    std::min<LONG>(within.right, picture.width),
                    std::min<LONG>(within.bottom, picture.height)};
    // A rectangle wholly outside the picture is empty after the clipping and has no first pixel to
    // compare with.
    if (area.left >= area.right || area.top >= area.bottom) {
        return false;
    }
    const uint32_t first = picture.rgb[IndexOf(picture, area.left, area.top)];
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (picture.rgb[IndexOf(picture, x, y)] != first) {
                return true;
            }
        }
    }
    return false;
}
