#include "hosting/automation/gui_driver.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "hiscore/win32/owned.h"

namespace {

constexpr DWORD kPollInterval = 1;
// One slice of the wait for a window's thread to come back to its message loop.
constexpr DWORD kSyncSlice = 100;
// How long a move of the pointer may stay away before it is sent again.
constexpr DWORD kMoveAgain = 500;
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

HWND FindWindowOf(DWORD threadId, const std::function<bool(HWND)>& match) {
    Search search{&match, nullptr};
    if (threadId != 0) {
        EnumThreadWindows(threadId, MatchWindow, reinterpret_cast<LPARAM>(&search));
    } else {
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

bool Shown(HWND window) {
    return IsWindow(window) && IsWindowVisible(window);
}

// Still there for input: not closed, hidden or put under a modal window that the input opened
// (a release then goes to no window).
bool Open(HWND window) {
    return Shown(window) && IsWindowEnabled(GetAncestor(window, GA_ROOT));
}

bool PointerAt(POINT screen) {
    POINT at{};
    return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y;
}

// What a window's thread must take from its queue before an input step counts as done. The hook
// that watches for it runs on that thread, so the watch is a static of plain atomics that
// outlives every hook; one step at a time uses it.
struct Watch {
    std::atomic<UINT> firstMessage{0};
    std::atomic<UINT> lastMessage{0};
    std::atomic<WPARAM> key{0};       // the virtual key of a key message; 0: any
    std::atomic<UINT> skipped{0};     // a message inside the range that is not watched
    std::atomic<bool> atPoint{false}; // mouse messages: only those at the point count
    std::atomic<LONG> x{0};
    std::atomic<LONG> y{0};
    std::atomic<int> taken{0};
    std::atomic<bool> landedElsewhere{false};
};

Watch watch;
std::mutex watchLock;

thread_local std::string lastFailure;

bool Failed(std::string why) {
    lastFailure = std::move(why);
    return false;
}

// True once the window's thread has answered a message sent now: it is back in its message loop,
// done with all it was handling (or the window is gone). False when the time ran out first.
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

LRESULT CALLBACK WatchMessages(int code, WPARAM removal, LPARAM data) {
    if (code == HC_ACTION && removal == PM_REMOVE) {
        const MSG* message = reinterpret_cast<const MSG*>(data);
        if (message->message >= watch.firstMessage && message->message <= watch.lastMessage &&
            message->message != watch.skipped && (watch.key == 0 || message->wParam == watch.key)) {
            if (!watch.atPoint || (message->pt.x == watch.x && message->pt.y == watch.y)) {
                ++watch.taken;
            } else if (message->message != WM_MOUSEMOVE) {
                // Moves come from elsewhere too (the display's own pointer); a press does not.
                watch.landedElsewhere = true;
            }
        }
    }
    return CallNextHookEx(nullptr, code, removal, data);
}

// Watches the thread of `window` for the messages in [first, last] that the input sent after it
// is made brings. Windows of other processes cannot be watched: there the input is only sent.
class InputStep {
  public:
    InputStep(HWND window, UINT first, UINT last)
        : window_(window), wasOpen_(Open(window)), guard_(watchLock) {
        watch.firstMessage = first;
        watch.lastMessage = last;
        watch.key = 0;
        watch.skipped = 0;
        watch.atPoint = false;
        watch.taken = 0;
        watch.landedElsewhere = false;
        DWORD process = 0;
        const DWORD thread = GetWindowThreadProcessId(window, &process);
        if (thread != 0 && process == GetCurrentProcessId()) {
            hook_.reset(SetWindowsHookExA(WH_GETMESSAGE, WatchMessages, nullptr, thread));
        }
    }
    ~InputStep() {
        hook_.reset();
        watch.firstMessage = 0;
        watch.lastMessage = 0;
    }
    InputStep(const InputStep&) = delete;
    InputStep& operator=(const InputStep&) = delete;

    void ForKey(WORD virtualKey) { watch.key = virtualKey; }
    void Skipping(UINT message) { watch.skipped = message; }
    void AtPoint(POINT screen) {
        watch.x = screen.x;
        watch.y = screen.y;
        watch.atPoint = true;
    }
    // True once `count` of the messages were taken and the thread is back in its message loop,
    // or the input closed the window or opened a modal window over it. Input for a window that
    // was not open for it is never taken.
    bool Taken(int count, DWORD bound = kInputWait) {
        if (!wasOpen_) {
            return Failed("the window was not open for input");
        }
        if (!hook_) {
            return true;
        }
        const DWORD start = GetTickCount();
        const auto settled = [&] {
            return watch.taken >= count || watch.landedElsewhere || !Open(window_);
        };
        if (!WaitUntil(settled, bound)) {
            return Failed("its thread took " + std::to_string(watch.taken) + " of " +
                          std::to_string(count) + " messages in time");
        }
        // The hook saw the message on its way out of the queue; the thread has handled it once
        // it answers a message sent after it.
        if (!watch.landedElsewhere && Open(window_) && !CameBack(window_, start, kInputWait)) {
            return Failed("its thread did not come back to its message loop in time");
        }
        return !watch.landedElsewhere || Failed("the press landed elsewhere");
    }

  private:
    HWND window_;
    bool wasOpen_;
    std::lock_guard<std::mutex> guard_;
    UniqueHook hook_;
};

INPUT KeyInput(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

bool SendInputs(std::vector<INPUT>& inputs) {
    const UINT count = static_cast<UINT>(inputs.size());
    return SendInput(count, inputs.data(), sizeof(INPUT)) == count ||
           Failed("the system refused the input");
}

// The keys go to the foreground window's thread; its keyboard focus may be on a child.
bool SendKeys(std::vector<INPUT> inputs, WORD lastKey, int lastKeyUps) {
    InputStep step(GetForegroundWindow(), WM_KEYUP, WM_SYSKEYUP);
    step.ForKey(lastKey);
    return SendInputs(inputs) && step.Taken(lastKeyUps);
}

// Absolute coordinates that the system maps back to exactly this pixel: it takes
// coordinate * screen size / 65536, rounded down.
LONG Normalised(LONG pixel, int screenSize) {
    const LONG value =
        static_cast<LONG>((static_cast<int64_t>(pixel) * 65536 + screenSize - 1) / screenSize);
    return value > 65535 ? 65535 : value;
}

INPUT MouseInput(DWORD flags, POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = Normalised(screen.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalised(screen.y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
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

// The point is on the window and no other top-level window stands in front of it there. (Which
// child of a dialog is under a point is asked of the child's own thread, as group boxes let the
// mouse through to what they frame; another thread gets the group box.)
bool Over(HWND window, POINT screen) {
    RECT box{};
    return GetWindowRect(window, &box) && PtInRect(&box, screen) &&
           GetAncestor(WindowFromPoint(screen), GA_ROOT) == GetAncestor(window, GA_ROOT);
}

// What stands at the point instead of the window, for a failure's message.
std::string Covering(HWND window, POINT screen) {
    RECT box{};
    if (!GetWindowRect(window, &box) || !PtInRect(&box, screen)) {
        return "the point is outside the window";
    }
    HWND root = GetAncestor(WindowFromPoint(screen), GA_ROOT);
    return "the point is under another window: " + ClassOf(root) + " \"" + WindowText(root) + "\"";
}

// The window that takes mouse input now: the one that captured the mouse in that thread, if
// any, else the window itself.
HWND MouseTaker(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
        info.hwndCapture != nullptr) {
        return info.hwndCapture;
    }
    return window;
}

// One mouse event at the point, the pointer already there, done once the window's thread took
// a message in [first, last] other than `skipped` there.
bool MouseStep(HWND window, POINT screen, DWORD flags, UINT first, UINT last, UINT skipped = 0) {
    std::vector<INPUT> input{MouseInput(flags, screen)};
    InputStep step(window, first, last);
    step.AtPoint(screen);
    step.Skipping(skipped);
    return SendInputs(input) && step.Taken(1);
}

// Presses the button at the point. A second press in a row comes as a double click to windows
// that ask for them. A release that went out before it (one that was only sent) may still come
// in between and is no sign of where the press went.
bool PressDown(HWND window, POINT screen) {
    return MouseStep(window, screen, MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK,
                     WM_LBUTTONUP);
}

// Lets the button go at the point. A press that opened a modal window over the window (a double
// click that opens a dialog) leaves the release to no window: then it is only sent.
bool Release(HWND window, POINT screen) {
    HWND taker = MouseTaker(window);
    if (!Open(taker)) {
        std::vector<INPUT> release{MouseInput(MOUSEEVENTF_LEFTUP, screen)};
        return SendInputs(release);
    }
    return MouseStep(taker, screen, MOUSEEVENTF_LEFTUP, WM_LBUTTONUP, WM_LBUTTONUP);
}

BOOL CALLBACK CollectDialog(HWND window, LPARAM data) {
    if (IsWindowVisible(window) && ClassOf(window) == "#32770") {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    }
    return TRUE;
}

} // namespace

std::string LastInputFailure() {
    return lastFailure;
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

bool BringToFront(HWND window) {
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
    // The window's thread gives the keyboard focus as it takes the activation: done once it is
    // back in its message loop.
    return inFront && CameBack(top, start, kWindowWait);
}

bool TypeText(const char* text) {
    std::vector<INPUT> inputs;
    int characters = 0;
    for (const char* c = text; *c != '\0'; ++c, ++characters) {
        for (const bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = static_cast<unsigned char>(*c);
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    return characters == 0 || SendKeys(inputs, VK_PACKET, characters);
}

bool PressKey(WORD virtualKey) {
    return SendKeys({KeyInput(virtualKey, false), KeyInput(virtualKey, true)}, virtualKey, 1);
}

bool PressKeyWith(WORD modifier, WORD virtualKey) {
    return SendKeys({KeyInput(modifier, false), KeyInput(virtualKey, false),
                     KeyInput(virtualKey, true), KeyInput(modifier, true)},
                    modifier, 1);
}

bool ClearFocusedEdit() {
    return PressKey(VK_END) && PressKeyWith(VK_SHIFT, VK_HOME) && PressKey(VK_DELETE);
}

bool MoveTo(HWND window, POINT clientPoint) {
    const POINT screen = ToScreen(window, clientPoint);
    std::vector<INPUT> move{MouseInput(0, screen)};
    if (!SendInputs(move)) {
        return false;
    }
    // The display's own pointer can pull a first move back to where it stood: moved again until
    // the system has it there.
    const DWORD start = GetTickCount();
    bool settled = false;
    for (;;) {
        if (WaitUntil([&] { return PointerAt(screen); }, kMoveAgain)) {
            if (Over(window, screen)) {
                return true;
            }
            // A window just shown may for a moment still be under the one it was opened from:
            // its place among the windows is settled once the threads of both windows are back
            // in their message loops. A window that is covered then is refused at once.
            if (settled) {
                return Failed(Covering(window, screen));
            }
            HWND cover = GetAncestor(WindowFromPoint(screen), GA_ROOT);
            settled = CameBack(window, start, kInputWait) &&
                      (cover == nullptr || CameBack(cover, start, kInputWait));
            if (!settled) {
                return Failed("the window's thread did not come back to its message loop in time");
            }
            continue;
        }
        if (GetTickCount() - start >= kInputWait) {
            return Failed("the pointer did not arrive");
        }
        if (!SendInputs(move)) {
            return false;
        }
    }
}

bool ClickAt(HWND window, POINT clientPoint, int times) {
    if (!MoveTo(window, clientPoint)) {
        return false;
    }
    const POINT screen = ToScreen(window, clientPoint);
    for (int i = 0; i < times; ++i) {
        if (!PressDown(window, screen) || !Release(window, screen)) {
            return false;
        }
    }
    return true;
}

bool Click(HWND window) {
    return ClickAt(window, CentreOf(window));
}

bool MouseDown(HWND window, POINT clientPoint) {
    return MoveTo(window, clientPoint) && PressDown(window, ToScreen(window, clientPoint));
}

bool MouseMove(HWND window, POINT clientPoint) {
    const POINT screen = ToScreen(window, clientPoint);
    // A late event of the display's own pointer can pull the pointer back, or take the move's
    // place in the queue, so that the window's thread never gets a move at the point although
    // the pointer stands there. Moved again until the thread took a move at the point; from a
    // pixel beside it when the pointer is already there, as a move that goes nowhere brings none.
    const POINT beside{screen.x, screen.y > 0 ? screen.y - 1 : screen.y + 1};
    const DWORD start = GetTickCount();
    for (;;) {
        std::vector<INPUT> input;
        if (PointerAt(screen)) {
            input.push_back(MouseInput(0, beside));
        }
        input.push_back(MouseInput(0, screen));
        InputStep step(MouseTaker(window), WM_MOUSEMOVE, WM_MOUSEMOVE);
        step.AtPoint(screen);
        if (!SendInputs(input)) {
            return false;
        }
        if (step.Taken(1, kMoveAgain)) {
            return true;
        }
        if (GetTickCount() - start >= kInputWait) {
            return Failed("the window's thread took no move at the point: " + LastInputFailure());
        }
    }
}

bool MouseUp(HWND window, POINT clientPoint) {
    return Release(window, ToScreen(window, clientPoint));
}

void EndDialogsOfThread(DWORD threadId) {
    for (int guard = 0; guard < 16; ++guard) {
        HWND dialog = FindWindowOf(threadId, [](HWND w) { return ClassOf(w) == "#32770"; });
        if (dialog == nullptr) {
            return;
        }
        // The innermost dialog is the enabled one; its owners are disabled under it.
        std::vector<HWND> open;
        EnumThreadWindows(threadId, CollectDialog, reinterpret_cast<LPARAM>(&open));
        for (HWND w : open) {
            if (IsWindowEnabled(w)) {
                dialog = w;
            }
        }
        const WPARAM command = GetDlgItem(dialog, IDCANCEL) != nullptr ? IDCANCEL : IDOK;
        PostMessageA(dialog, WM_COMMAND, command, 0);
        WaitForWindowGone(dialog);
    }
}

DialogDriver::DialogDriver(std::function<void(DWORD)> driver)
    : driver_(std::move(driver)), uiThread_(GetCurrentThreadId()) {
    thread_.reset(CreateThread(nullptr, 0, Run, this, 0, nullptr));
}

DialogDriver::~DialogDriver() {
    // The caller's modal loop has ended by now; the thread may still be finishing its checks.
    WaitForSingleObject(thread_.get(), kWindowWait * 3);
}

DWORD WINAPI DialogDriver::Run(LPVOID self) {
    DialogDriver* driver = static_cast<DialogDriver*>(self);
    driver->driver_(driver->uiThread_);
    EndDialogsOfThread(driver->uiThread_);
    return 0;
}
