#include "hosting/automation/mouse.h"

#include <cstdint>
#include <string>
#include <vector>

#include "hosting/automation/input_step.h"

namespace {

// How long a move of the pointer may stay away before it is sent again.
constexpr DWORD kMoveAgain = 500;

bool PointerAt(POINT screen) {
    POINT at{};
    return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y;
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
InputResult MouseStep(HWND window, POINT screen, DWORD flags, UINT first, UINT last,
                      UINT skipped = 0) {
    std::vector<INPUT> input{MouseInput(flags, screen)};
    InputStep step(window, first, last);
    step.AtPoint(screen);
    step.Skipping(skipped);
    if (InputResult sent = SendInputs(input); !sent) {
        return sent;
    }
    return step.Taken(1);
}

// Presses the button at the point. A second press in a row comes as a double click to windows
// that ask for them. A release that went out before it (one that was only sent) may still come
// in between and is no sign of where the press went.
InputResult PressDown(HWND window, POINT screen) {
    return MouseStep(window, screen, MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK,
                     WM_LBUTTONUP);
}

// Lets the button go at the point. A press that opened a modal window over the window (a double
// click that opens a dialog) leaves the release to no window: then it is only sent.
InputResult Release(HWND window, POINT screen) {
    HWND taker = MouseTaker(window);
    if (!OpenForInput(taker)) {
        std::vector<INPUT> release{MouseInput(MOUSEEVENTF_LEFTUP, screen)};
        return SendInputs(release);
    }
    return MouseStep(taker, screen, MOUSEEVENTF_LEFTUP, WM_LBUTTONUP, WM_LBUTTONUP);
}

} // namespace

InputResult MoveTo(HWND window, POINT clientPoint) {
    const POINT screen = ToScreen(window, clientPoint);
    std::vector<INPUT> move{MouseInput(0, screen)};
    if (InputResult sent = SendInputs(move); !sent) {
        return sent;
    }
    // The display's own pointer can pull a first move back to where it stood: moved again until
    // the system has it there.
    const DWORD start = GetTickCount();
    bool settled = false;
    for (;;) {
        if (WaitUntil([&] { return PointerAt(screen); }, kMoveAgain)) {
            if (Over(window, screen)) {
                return InputResult::Done();
            }
            // A window just shown may for a moment still be under the one it was opened from:
            // its place among the windows is settled once the threads of both windows are back
            // in their message loops. A window that is covered then is refused at once.
            if (settled) {
                return InputResult::Failed(Covering(window, screen));
            }
            HWND cover = GetAncestor(WindowFromPoint(screen), GA_ROOT);
            settled = CameBack(window, start, kInputWait) &&
                      (cover == nullptr || CameBack(cover, start, kInputWait));
            if (!settled) {
                return InputResult::Failed(
                    "the window's thread did not come back to its message loop in time");
            }
            continue;
        }
        if (GetTickCount() - start >= kInputWait) {
            return InputResult::Failed("the pointer did not arrive");
        }
        if (InputResult sent = SendInputs(move); !sent) {
            return sent;
        }
    }
}

InputResult ClickAt(HWND window, POINT clientPoint, int times) {
    if (InputResult moved = MoveTo(window, clientPoint); !moved) {
        return moved;
    }
    const POINT screen = ToScreen(window, clientPoint);
    for (int i = 0; i < times; ++i) {
        if (InputResult pressed = PressDown(window, screen); !pressed) {
            return pressed;
        }
        if (InputResult released = Release(window, screen); !released) {
            return released;
        }
    }
    return InputResult::Done();
}

InputResult Click(HWND window) {
    return ClickAt(window, CentreOf(window));
}

InputResult MouseDown(HWND window, POINT clientPoint) {
    if (InputResult moved = MoveTo(window, clientPoint); !moved) {
        return moved;
    }
    return PressDown(window, ToScreen(window, clientPoint));
}

InputResult MouseMove(HWND window, POINT clientPoint) {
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
        if (InputResult sent = SendInputs(input); !sent) {
            return sent;
        }
        const InputResult taken = step.Taken(1, kMoveAgain);
        if (taken) {
            return taken;
        }
        if (GetTickCount() - start >= kInputWait) {
            return InputResult::Failed("the window's thread took no move at the point: " +
                                       taken.Why());
        }
    }
}

InputResult MouseUp(HWND window, POINT clientPoint) {
    return Release(window, ToScreen(window, clientPoint));
}
