/*
 * Finds windows by polling and works them with synthetic input from SendInput. Every bounded wait
 * goes through WaitUntil, and window searches run an enumeration again on each poll until the
 * match accepts a window. Mouse functions turn client points into screen points before sending,
 * while keys go to whatever has the focus, so a caller brings the window to the front first.
 * DialogDriver runs a callback on a second thread and then ends the dialogs still open on the
 * thread that constructed it.
 */
#include "automation/gui_driver.h"

#include <vector>

namespace {

constexpr DWORD kPollInterval = 20;

// Carries the predicate in and the result out through the single LPARAM of an enumeration
// callback. It points to the caller's predicate, which must outlive the enumeration.
struct Search {
    const std::function<bool(HWND)>* match;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
    Search* search = reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && (*search->match)(window)) {
        search->found = window;
        // FALSE stops the enumeration, so the first accepted window is kept.
        return FALSE;
    }
    return TRUE;
}

HWND FindWindowOf(DWORD threadId, const std::function<bool(HWND)>& match) {
    Search search{&match, nullptr};
    if (threadId != 0) {
        EnumThreadWindows(threadId, MatchWindow, reinterpret_cast<LPARAM>(&search));
    } else {
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

void SendKey(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// Absolute coordinates run from 0 to 65535 across the primary screen, whatever its resolution. At
// a width of 1920, x = 1919 gives 65535 and x = 960 gives 32785.
void SendMouse(DWORD flags, POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, width - 1);
    input.mi.dy = MulDiv(screen.y, 65535, height - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

POINT ToScreen(HWND window, POINT clientPoint) {
    ClientToScreen(window, &clientPoint);
    return clientPoint;
}

POINT CentreOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return POINT{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
}

// Returns TRUE even after a hit, so the enumeration gathers all the visible dialogs instead of
// stopping at one.
BOOL CALLBACK CollectDialog(HWND window, LPARAM data) {
    if (IsWindowVisible(window) && ClassOf(window) == "#32770") {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    }
    return TRUE;
}

// Lets the target thread take what was sent before the next step.
void Settle() {
    Sleep(kPollInterval);
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        // The unsigned difference stays right when the tick counter wraps: a start of 0xFFFFFFF0
        // and a present of 0x10 give 32 ms.
        if (GetTickCount() - start >= timeoutMs) {
            // One last test catches a condition that came true after the loop looked; even a
            // timeout of 0 tests it.
            return condition();
        }
        Sleep(kPollInterval);
    }
    return true;
}

HWND WaitForWindow(DWORD threadId, const std::function<bool(HWND)>& match, DWORD timeoutMs) {
    HWND found = nullptr;
    // Each poll overwrites found, so after a timeout it holds the null of the last search.
    WaitUntil([&] { return (found = FindWindowOf(threadId, match)) != nullptr; }, timeoutMs);
    return found;
}

HWND WaitForDialog(DWORD threadId, DWORD timeoutMs) {
    return WaitForWindow(
        threadId, [](HWND window) { return ClassOf(window) == "#32770"; }, timeoutMs);
}

HWND WaitForDialogCaption(DWORD threadId, const char* caption, DWORD timeoutMs) {
    const std::string wanted(caption);
    return WaitForWindow(
        threadId,
        [&](HWND window) { return ClassOf(window) == "#32770" && WindowText(window) == wanted; },
        timeoutMs);
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
    return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    // One extra byte takes the terminator that GetWindowTextA writes, and the resize drops it
    // again: a caption of 5 characters uses a buffer of 6.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string ClassOf(HWND window) {
    // Zeroed, so a failed call yields an empty string; a class name longer than 63 characters is
    // cut.
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool BringToFront(HWND window) {
    // A child control cannot be the foreground window, so its root is both activated and compared.
    HWND top = GetAncestor(window, GA_ROOT);
    SetForegroundWindow(top);
    return WaitUntil([&] { return GetForegroundWindow() == top; }, 2000);
}

void TypeText(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        INPUT press[2] = {};
        for (INPUT& input : press) {
            input.type = INPUT_KEYBOARD;
            // The cast prevents sign extension where char is signed: byte 0xE9 is sent as 0x00E9,
            // not 0xFFE9. wVk stays 0, as KEYEVENTF_UNICODE requires.
            input.ki.wScan = static_cast<unsigned char>(*c);
            input.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        press[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, press, sizeof(INPUT));
    }
    Settle();
}

void PressKey(WORD virtualKey) {
    SendKey(virtualKey, false);
    SendKey(virtualKey, true);
    Settle();
}

// The modifier goes down first and up last, so both events of the other key fall while it is held.
void PressKeyWith(WORD modifier, WORD virtualKey) {
    SendKey(modifier, false);
    SendKey(virtualKey, false);
    SendKey(virtualKey, true);
    SendKey(modifier, true);
    Settle();
}

void ClearFocusedEdit() {
    // With the caret at the end, Shift+Home selects back to the start of the line, and Delete
    // removes the selection.
    PressKey(VK_END);
    PressKeyWith(VK_SHIFT, VK_HOME);
    PressKey(VK_DELETE);
}

void ClickAt(HWND window, POINT clientPoint) {
    const POINT screen = ToScreen(window, clientPoint);
    // The move must come first: the button events lack MOUSEEVENTF_MOVE and act where the cursor
    // already is.
    SendMouse(MOUSEEVENTF_MOVE, screen);
    SendMouse(MOUSEEVENTF_LEFTDOWN, screen);
    SendMouse(MOUSEEVENTF_LEFTUP, screen);
    Settle();
}

void Click(HWND window) {
    ClickAt(window, CentreOf(window));
}

void DoubleClickAt(HWND window, POINT clientPoint) {
    const POINT screen = ToScreen(window, clientPoint);
    SendMouse(MOUSEEVENTF_MOVE, screen);
    // No pause between the two clicks, which keeps them well within the system's double-click
    // time.
    for (int i = 0; i < 2; ++i) {
        SendMouse(MOUSEEVENTF_LEFTDOWN, screen);
        SendMouse(MOUSEEVENTF_LEFTUP, screen);
    }
    Settle();
}

void DragFromTo(HWND window, POINT from, POINT to) {
    const POINT start = ToScreen(window, from);
    const POINT end = ToScreen(window, to);
    SendMouse(MOUSEEVENTF_MOVE, start);
    SendMouse(MOUSEEVENTF_LEFTDOWN, start);
    Settle();
    // Moves in eight steps so that the target sees a drag in progress and not one jump.
    // Multiplying before dividing makes step 8 land exactly on the end: from 100 to 105, step 1
    // gives 100 and step 8 gives 105.
    for (int step = 1; step <= 8; ++step) {
        const POINT at{start.x + (end.x - start.x) * step / 8,
                       start.y + (end.y - start.y) * step / 8};
        SendMouse(MOUSEEVENTF_MOVE, at);
        Settle();
    }
    SendMouse(MOUSEEVENTF_LEFTUP, end);
    Settle();
}

void EndDialogsOfThread(DWORD threadId) {
    // The bound keeps a dialog that refuses to close from holding this loop forever; each round
    // waits at most 2 seconds.
    for (int guard = 0; guard < 16; ++guard) {
        HWND dialog = FindWindowOf(threadId, [](HWND w) { return ClassOf(w) == "#32770"; });
        if (dialog == nullptr) {
            return;
        }
        // The innermost dialog is the enabled one; its owners are disabled under it.
        std::vector<HWND> open;
        EnumThreadWindows(threadId, CollectDialog, reinterpret_cast<LPARAM>(&open));
        for (HWND w : open) {
            // If several dialogs are enabled the last one enumerated wins; if none is, the one
            // found above is kept.
            if (IsWindowEnabled(w)) {
                dialog = w;
            }
        }
        const WPARAM command = GetDlgItem(dialog, IDCANCEL) != nullptr ? IDCANCEL : IDOK;
        // Posted, not sent, so this thread does not block inside the dialog's handler. The zero
        // high word of the command reads as BN_CLICKED.
        PostMessageA(dialog, WM_COMMAND, command, 0);
        WaitForWindowGone(dialog, 2000);
    }
}

DialogDriver::DialogDriver(std::function<void(DWORD)> driver)
    : thread_(nullptr), driver_(std::move(driver)), uiThread_(GetCurrentThreadId()) {
    // Started in the body, once driver_ and uiThread_ are set, because Run reads both at once.
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

DialogDriver::~DialogDriver() {
    // The caller's modal loop has ended by now; the thread may still be finishing its checks.
    WaitForSingleObject(thread_, kWindowWait * 3);
    CloseHandle(thread_);
}

DWORD WINAPI DialogDriver::Run(LPVOID self) {
    DialogDriver* driver = static_cast<DialogDriver*>(self);
    driver->driver_(driver->uiThread_);
    // Runs after the callback returns, so a dialog it left open cannot keep the constructing
    // thread in its modal loop.
    EndDialogsOfThread(driver->uiThread_);
    return 0;
}
