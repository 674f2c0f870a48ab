/*
 * Runs the editor view as a plain window procedure around a borrowed Session. The session's
 * address travels through window creation into the window's user data, and later handlers fetch it
 * from there on every message. Painting reads the object's size and preview afresh each time, so
 * the menu and the arrow keys only change the object's settings and invalidate the window. No list
 * of open views is kept: a view is found again by its window class and its owner.
 */
#include "hosting/sandbox/editor_window.h"

#include <cstring>
#include <string>

#include <windowsx.h>

#include "hiscore/win32/owned.h"
#include "hosting/sandbox/window_class.h"

namespace {

constexpr int kEditorLeft = 40;
constexpr int kEditorTop = 40;
constexpr int kResizeStep = 10;
constexpr int kSmallest = 10;
// Registration and the search in EditorViewOf share this name; if they differed, an open view
// would not be found and a second one would open.
constexpr const char* kEditorClass = "HiscoreSandboxEditor";

// Valid only once WM_NCCREATE has stored the pointer; before that the slot is null and must not be
// dereferenced.
Session& SessionOf(HWND window) {
    return *reinterpret_cast<Session*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

EditorFace& EditorOf(HWND window) {
    return SessionOf(window).Editor();
}

// The view that the window owns, or null while it has none open.
HWND EditorViewOf(HWND owner) {
    HWND view = nullptr;
    // Passing the last match back in continues the search behind it, since views of other owners
    // have the same class.
    while ((view = FindWindowExA(nullptr, view, kEditorClass, nullptr)) != nullptr) {
        if (GetWindow(view, GW_OWNER) == owner) {
            return view;
        }
    }
    return nullptr;
}

// The view keeps the session it was opened on; the session outlives every window.
BOOL OnEditorNcCreate(HWND window, LPCREATESTRUCT create) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return FORWARD_WM_NCCREATE(window, create, DefWindowProcA);
}

void DrawIcon(HWND window, HDC dc, const RECT& client) {
    UniqueBitmap icon;
    if (!EditorOf(window).Icon(icon)) {
        return;
    }
    // Locals are destroyed in reverse order, so the selection ends before the device context goes,
    // and both before the bitmap.
    const UniqueDc memory(CreateCompatibleDC(dc));
    const SelectObjectRestorer selected(memory.get(), icon.get());
    BitBlt(dc, client.right - 40, 8, 32, 32, memory.get(), 0, 0, SRCCOPY);
}

void OnEditorPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EditorFace& editor = EditorOf(window);
    // The settings' size at the fixed corner is the starting value, since the result of ObjectRect
    // below is not checked.
    RECT rect{kEditorLeft, kEditorTop, kEditorLeft + editor.Settings().width,
              kEditorTop + editor.Settings().height};
    editor.ObjectRect(kEditorLeft, kEditorTop, rect);
    // FrameRect draws inside its rectangle, so growing it by one pixel keeps the frame off the
    // preview: an object over columns 40 to 139 gets its frame at columns 39 and 140.
    RECT outline{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
    FrameRect(dc, &outline, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    editor.Preview(dc, rect.left, rect.top);
    {
        // The block puts the old font back before EndPaint gives up the device context.
        const SelectObjectRestorer font(dc, GetStockObject(DEFAULT_GUI_FONT));
        std::string description;
        if (editor.Describe("Table", description)) {
            TextOutA(dc, 8, 8, description.c_str(), static_cast<int>(description.size()));
        }
        DrawIcon(window, dc, client);
        const char* help = "right-click the object: its menu; arrow keys: resize";
        TextOutA(dc, 8, client.bottom - 20, help, static_cast<int>(std::strlen(help)));
    }
    EndPaint(window, &paint);
}

// Asks for the cursor's present position, because WM_SETCURSOR carries none. Without a rectangle
// from the editor face nothing counts as over the object; the right and bottom edges lie outside
// it.
bool OverObject(HWND window) {
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(window, &at);
    RECT rect{};
    if (!EditorOf(window).ObjectRect(kEditorLeft, kEditorTop, rect)) {
        return false;
    }
    return PtInRect(&rect, at) != FALSE;
}

BOOL OnEditorSetCursor(HWND window, HWND cursorWindow, UINT hitTest, UINT message) {
    HCURSOR cursor = nullptr;
    if (hitTest == HTCLIENT && OverObject(window) && EditorOf(window).Cursor(cursor) &&
        cursor != nullptr) {
        SetCursor(cursor);
        // TRUE ends the handling here; the default procedure would otherwise set the cursor again.
        return TRUE;
    }
    return FORWARD_WM_SETCURSOR(window, cursorWindow, hitTest, message, DefWindowProcA);
}

// The object's popup menu as the editor shows it; the setup command runs SelectPopup.
void OnEditorRButtonUp(HWND window, int, int, UINT) {
    Session& session = SessionOf(window);
    if (!OverObject(window) || !session.Module().Has(entry::kAppendPopup)) {
        return;
    }
    UniqueMenu menu = session.Editor().ObjectMenu();
    POINT at{};
    GetCursorPos(&at);
    // TPM_RETURNCMD makes the call wait and return the chosen id, or 0 when the menu is dismissed,
    // so no WM_COMMAND handler is needed.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr));
    menu.reset();
    if (chosen == kSetupCommand && session.Module().Has(entry::kSelectPopup)) {
        const uint32_t result = session.Module().Get<entry::SelectPopup>()(
            session.Host().context, chosen, 0, 0, &session.Editor().Settings(), 0, 0);
        session.Out().Line("SelectPopup %u gave %u", chosen, result);
        InvalidateRect(window, nullptr, TRUE);
    }
}

void OnEditorKeyDown(HWND window, UINT key, BOOL, int, UINT) {
    EditorFace& editor = EditorOf(window);
    int width = editor.Settings().width;
    int height = editor.Settings().height;
    width += key == VK_RIGHT ? kResizeStep : key == VK_LEFT ? -kResizeStep : 0;
    height += key == VK_DOWN ? kResizeStep : key == VK_UP ? -kResizeStep : 0;
    // A step that would go below the minimum is dropped, not clamped: from width 15, the left
    // arrow gives 5 and the width stays 15. Other keys leave both sizes equal and so cause no
    // resize.
    if (width >= kSmallest && height >= kSmallest &&
        (width != editor.Settings().width || height != editor.Settings().height)) {
        editor.Resize(width, height);
        InvalidateRect(window, nullptr, TRUE);
    }
}

LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // HANDLE_MSG expands to a case that unpacks the parameters and returns the handler's
        // result, or 0 for a void handler.
        HANDLE_MSG(window, WM_NCCREATE, OnEditorNcCreate);
        HANDLE_MSG(window, WM_PAINT, OnEditorPaint);
        HANDLE_MSG(window, WM_SETCURSOR, OnEditorSetCursor);
        HANDLE_MSG(window, WM_RBUTTONUP, OnEditorRButtonUp);
        HANDLE_MSG(window, WM_KEYDOWN, OnEditorKeyDown);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

void OpenEditorWindow(Session& session, HWND owner) {
    if (HWND open = EditorViewOf(owner); open != nullptr) {
        SetForegroundWindow(open);
        return;
    }
    const char* type = RegisterWindowClass(EditorWindowProc, kEditorClass);
    // The last argument reaches OnEditorNcCreate as lpCreateParams. Being owned, the view is
    // destroyed along with its owner.
    CreateWindowExA(0, type, "Sandbox: editor view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 120,
                    520, 400, owner, nullptr, GetModuleHandleA(nullptr), &session);
}

void RepaintEditorWindow(HWND owner) {
    if (HWND open = EditorViewOf(owner); open != nullptr) {
        // Only marks the view as stale; the drawing happens when its WM_PAINT is dispatched.
        InvalidateRect(open, nullptr, TRUE);
    }
}
