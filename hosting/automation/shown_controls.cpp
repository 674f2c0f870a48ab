/*
 * Checks a window's picture against what its visible child controls should show. ShownControls
 * walks the direct children, maps each one's client area into the picture with PlaceIn, and lets
 * the glyph search look there for the control's text in the font FontOf gives. List boxes go to
 * AddListItems, which adds a line per row in view to the same result.
 */
#include "hosting/automation/shown_controls.h"

#include <algorithm>

#include "hosting/automation/glyph_search.h"

namespace {

// Asked of the control itself: the system answers another program's control with its caption.
std::string TextOf(HWND window) {
    // WM_GETTEXT copies at most 511 characters and a null here, so a longer text is searched for
    // by its start.
    char text[512] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// A dialog without a font of its own, or another program's font, which is not this program's
// to use, draws in the system font.
HFONT FontOf(HWND control) {
    DWORD process = 0;
    GetWindowThreadProcessId(control, &process);
    const auto font = process == GetCurrentProcessId()
                          ? reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0))
                          : nullptr;
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The rectangle in the picture of the top window.
RECT PlaceIn(HWND top, HWND control, RECT rect) {
    RECT outer{};
    GetWindowRect(top, &outer);
    // The two corners go from client to screen coordinates, then relative to the window's outer
    // corner, where the picture begins. With the window at (100, 200) and a corner at (113, 246)
    // on the screen, the place is (13, 46).
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    OffsetRect(&rect, -outer.left, -outer.top);
    return rect;
}

void AddListItems(HWND top, HWND list, const Pixels& picture, std::vector<std::string>& shown) {
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    RECT client{};
    GetClientRect(list, &client);
    const HFONT font = FontOf(list);
    for (int item = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); item < count;
         ++item) {
        RECT rect{};
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(&rect));
        // Rows are in client coordinates. With rows 16 high and a client area of 40, those at 0,
        // 16 and 32 are checked and the one at 48 ends the loop.
        if (rect.top >= client.bottom) {
            break;
        }
        const int length =
            static_cast<int>(SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0));
        // One byte more than the length, for the null that LB_GETTEXT writes; a length of -1
        // (LB_ERR) counts as 0.
        std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max(length, 0)));
        // A row partly below the edge is searched only in its visible part: 32 to 48 becomes 32 to
        // 40.
        rect.bottom = std::min(rect.bottom, client.bottom);
        shown.push_back(ShowsText(picture, PlaceIn(top, list, rect), text, font)
                            ? text
                            : "missing: ListBox item \"" + text + "\"");
    }
}

} // namespace

std::vector<std::string> ShownControls(HWND window, const Pixels& picture) {
    std::vector<std::string> shown;
    for (HWND control = GetWindow(window, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        if (!IsWindowVisible(control)) {
            continue;
        }
        char kind[64] = {};
        GetClassNameA(control, kind, sizeof kind);
        const std::string text = TextOf(control);
        RECT rect{};
        GetClientRect(control, &rect);
        const RECT place = PlaceIn(window, control, rect);
        // Tested before the text, since a list box is judged by its rows; one without rows adds
        // nothing to the result.
        if (lstrcmpiA(kind, "ListBox") == 0) {
            AddListItems(window, control, picture, shown);
        } else if (!text.empty()) {
            shown.push_back(ShowsText(picture, place, text, FontOf(control))
                                ? text
                                : "missing: " + std::string(kind) + " \"" + text + "\"");
        } else {
            shown.push_back(ShowsAnything(picture, place) ? "[" + std::string(kind) + "]"
                                                          : "missing: " + std::string(kind));
        }
    }
    return shown;
}
