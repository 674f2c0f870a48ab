#include "hosting/automation/mouse.h"

#include <cstdint>
#include <string>
#include <vector>

#include "hosting/automation/input_step.h"

namespace {

// How long a move of the pointer may stay away before it is sent again.
constexpr DWORD kMoveAgain = 500;
// How many times at most a click on a button or a list is made, where the display pulled the
// pointer away right before its release.
constexpr int kClickTries = 3;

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

// A pixel beside the point, for a move that must arrive at the point from elsewhere.
POINT Beside(POINT screen) {
    return POINT{screen.x, screen.y > 0 ? screen.y - 1 : screen.y + 1};
}

// What the window's thread took of a mouse step: the window that took the message that counted,
// and whether the thread had the pointer away from the point just before.
struct MouseStepSeen {
    HWND takenBy = nullptr;
    bool away = false;
};

// Mouse events that end at the point, the pointer already there, done once the window's thread
// took a message in [first, last] other than `skipped` there.
InputResult MouseStep(HWND window, std::vector<INPUT> input, POINT screen, UINT first, UINT last,
                      UINT skipped = 0, MouseStepSeen* seen = nullptr) {
    InputStep step(window, first, last);
    step.AtPoint(screen);
    step.Skipping(skipped);
    if (InputResult sent = SendInputs(input); !sent) {
        return sent;
    }
    InputResult taken = step.Taken(1);
    if (seen != nullptr) {
        *seen = MouseStepSeen{step.TakenBy(), step.TakenAway()};
    }
    return taken;
}

// Presses the button at the point. A second press in a row comes as a double click to windows
// that ask for them. A release that went out before it (one that was only sent) may still come
// in between and is no sign of where the press went. A press that another window of the thread
// took, one that holds the mouse, never reaches the window: that is said, as no later step could
// mend it.
InputResult PressDown(HWND window, POINT screen) {
    MouseStepSeen seen;
    if (InputResult taken = MouseStep(window, {MouseInput(MOUSEEVENTF_LEFTDOWN, screen)}, screen,
                                      WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP, &seen);
        !taken) {
        return taken;
    }
    if (seen.takenBy != nullptr && seen.takenBy != window && !IsChild(window, seen.takenBy)) {
        return InputResult::Failed("the press went to " + ClassOf(seen.takenBy) + " \"" +
                                   WindowText(seen.takenBy) + "\" of " +
                                   WindowText(GetAncestor(seen.takenBy, GA_ROOT)));
    }
    return InputResult::Done();
}

// Lets the button go at the point. The display's own pointer can still pull the pointer back
// while the button is down (a late pointer event at the place it was moved from, which takes a
// list's selection or a dragged thumb there), and a release where the system has the pointer
// brings no move of its own. So the release goes out right behind a move from the pixel beside:
// whatever came in between, the window takes a move at the point just before the button is let
// go there. A press that opened a modal window over the window (a double click that opens a
// dialog) leaves the release to no window: then it is only sent.
// The system merges a move into a move still waiting in the queue: a late event of the display's
// pointer that comes right behind the move from beside takes its place, and the window then has
// the pointer elsewhere as the button goes. `pulledAway`, where given, says so.
InputResult Release(HWND window, POINT screen, bool* pulledAway) {
    if (pulledAway != nullptr) {
        *pulledAway = false;
    }
    std::vector<INPUT> release{MouseInput(0, Beside(screen)),
                               MouseInput(MOUSEEVENTF_LEFTUP, screen)};
    HWND taker = MouseTaker(window);
    if (!OpenForInput(taker)) {
        return SendInputs(release);
    }
    MouseStepSeen seen;
    InputResult released = MouseStep(taker, release, screen, WM_LBUTTONUP, WM_LBUTTONUP, 0, &seen);
    if (pulledAway != nullptr) {
        *pulledAway = released && seen.away;
    }
    return released;
}

// Where a click made again leaves what one click leaves: a button acts on a release over it
// alone, so one that the display pulled away did nothing; a list selects the row under the
// pointer as the button goes.
bool ClickCanBeMadeAgain(HWND window) {
    const std::string kind = ClassOf(window);
    return kind == "Button" || kind == "ListBox";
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

namespace {

// The clicks of a single or a double click at the point. A click that the display spoiled is
// made again, as a person would, once a press there no longer makes a double click; a double
// click whose first click it spoiled is made again whole (its second press would act on the row
// the pulled pointer selected): spoiled says so, and the clicks stop at the first. Elsewhere the
// press has done its part (a scroll bar's step), which a second click would do again.
InputResult MakeClicks(HWND window, POINT screen, int times, bool& spoiled) {
    spoiled = false;
    for (int i = 0; i < times; ++i) {
        if (InputResult pressed = PressDown(window, screen); !pressed) {
            return pressed;
        }
        bool pulledAway = false;
        if (InputResult released = Release(window, screen, &pulledAway); !released) {
            return released;
        }
        if (pulledAway && i == 0 && ClickCanBeMadeAgain(window)) {
            spoiled = true;
            return InputResult::Done();
        }
    }
    return InputResult::Done();
}

} // namespace

InputResult ClickAt(HWND window, POINT clientPoint, int times) {
    if (InputResult moved = MoveTo(window, clientPoint); !moved) {
        return moved;
    }
    const POINT screen = ToScreen(window, clientPoint);
    for (int tries = 1;; ++tries) {
        bool spoiled = false;
        if (InputResult clicked = MakeClicks(window, screen, times, spoiled);
            !clicked || !spoiled) {
            return clicked;
        }
        if (tries == kClickTries) {
            return InputResult::Failed(
                "the display pulled the pointer away right before each release");
        }
        const DWORD released = GetTickCount();
        WaitUntil([&] { return GetTickCount() - released > GetDoubleClickTime(); });
    }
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
    const POINT beside = Beside(screen);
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

InputResult MouseUp(HWND window, POINT clientPoint, bool* pulledAway) {
    return Release(window, ToScreen(window, clientPoint), pulledAway);
}
