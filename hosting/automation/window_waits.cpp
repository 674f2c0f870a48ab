#include "hosting/automation/window_waits.h"

#include <algorithm>

namespace {

constexpr DWORD kPollInterval = 1;
// One slice of the wait for a window's thread to come back to its message loop.
constexpr DWORD kSyncSlice = 100;
// How long a request for the foreground may stay unanswered before it is made again.
constexpr DWORD kAskAgain = 250;

struct Search {
    const std::function<bool(HWND)>* match;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
    Search* search = reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && (*search->match)(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

bool Shown(HWND window) {
    return IsWindow(window) && IsWindowVisible(window);
}

} // namespace

HWND FindWindowOf(DWORD threadId, const std::function<bool(HWND)>& match) {
    Search search{&match, nullptr};
    if (threadId != 0) {
        EnumThreadWindows(threadId, MatchWindow, reinterpret_cast<LPARAM>(&search));
    } else {
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

bool OpenForInput(HWND window) {
    return Shown(window) && IsWindowEnabled(GetAncestor(window, GA_ROOT));
}

bool CameBack(HWND window, DWORD start, DWORD timeoutMs) {
    while (IsWindow(window)) {
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kSyncSlice, &answer) !=
            0) {
            return true;
        }
        if (GetTickCount() - start >= timeoutMs) {
            return false;
        }
    }
    return true;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD asked = GetTickCount();
        if (condition()) {
            return true;
        }
        const DWORD now = GetTickCount();
        if (now - start >= timeoutMs) {
            return false;
        }
        // Short polls; a condition that is dear to check (a picture of a window) still leaves
        // the machine at least as much time as it takes.
        Sleep(std::max(kPollInterval, now - asked));
    }
}

HWND WaitForWindow(DWORD threadId, const std::function<bool(HWND)>& match, DWORD timeoutMs) {
    HWND found = nullptr;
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
    return WaitUntil([&] { return !Shown(window); }, timeoutMs);
}

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

InputResult BringToFront(HWND window) {
    HWND top = GetAncestor(window, GA_ROOT);
    const DWORD start = GetTickCount();
    DWORD asked = start;
    SetForegroundWindow(top);
    // A request can be lost on a window that its program is still showing or activating: it is
    // made again while the wait lasts.
    const bool inFront = WaitUntil(
        [&] {
            if (GetForegroundWindow() == top) {
                return true;
            }
            if (GetTickCount() - asked >= kAskAgain) {
                SetForegroundWindow(top);
                asked = GetTickCount();
            }
            return false;
        },
        kWindowWait);
    if (!inFront) {
        return InputResult::Failed("the window did not come to the front");
    }
    // The window's thread gives the keyboard focus as it takes the activation: done once it is
    // back in its message loop.
    if (!CameBack(top, start, kWindowWait)) {
        return InputResult::Failed("its thread did not come back to its message loop in time");
    }
    return InputResult::Done();
}
