#include "hosting/automation/input_step.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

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
    std::atomic<HWND> takenBy{nullptr}; // the window of the last message that counted
    // Whether the last move the thread took stood more than a pixel from the point, and whether
    // it did when the last message that counted was taken.
    std::atomic<bool> movedAway{false};
    std::atomic<bool> awayWhenTaken{false};
    std::atomic<bool> landedElsewhere{false};
};

Watch watch;
std::mutex watchLock;

LRESULT CALLBACK WatchMessages(int code, WPARAM removal, LPARAM data) {
    if (code == HC_ACTION && removal == PM_REMOVE) {
        const MSG* message = reinterpret_cast<const MSG*>(data);
        if (message->message == WM_MOUSEMOVE && watch.atPoint) {
            watch.movedAway =
                std::abs(message->pt.x - watch.x) > 1 || std::abs(message->pt.y - watch.y) > 1;
        }
        if (message->message >= watch.firstMessage && message->message <= watch.lastMessage &&
            message->message != watch.skipped && (watch.key == 0 || message->wParam == watch.key)) {
            if (!watch.atPoint || (message->pt.x == watch.x && message->pt.y == watch.y)) {
                watch.takenBy = message->hwnd;
                watch.awayWhenTaken = watch.movedAway.load();
                ++watch.taken;
            } else if (message->message != WM_MOUSEMOVE) {
                // Moves come from elsewhere too (the display's own pointer); a press does not.
                watch.landedElsewhere = true;
            }
        }
    }
    return CallNextHookEx(nullptr, code, removal, data);
}

} // namespace

InputResult SendInputs(std::vector<INPUT>& inputs) {
    const UINT count = static_cast<UINT>(inputs.size());
    if (SendInput(count, inputs.data(), sizeof(INPUT)) != count) {
        return InputResult::Failed("the system refused the input");
    }
    return InputResult::Done();
}

InputStep::InputStep(HWND window, UINT first, UINT last)
    : window_(window), wasOpen_(OpenForInput(window)), guard_(watchLock) {
    watch.firstMessage = first;
    watch.lastMessage = last;
    watch.key = 0;
    watch.skipped = 0;
    watch.atPoint = false;
    watch.taken = 0;
    watch.takenBy = nullptr;
    watch.movedAway = false;
    watch.awayWhenTaken = false;
    watch.landedElsewhere = false;
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    if (thread != 0 && process == GetCurrentProcessId()) {
        hook_.reset(SetWindowsHookExA(WH_GETMESSAGE, WatchMessages, nullptr, thread));
    }
}

InputStep::~InputStep() {
    hook_.reset();
    watch.firstMessage = 0;
    watch.lastMessage = 0;
}

void InputStep::ForKey(WORD virtualKey) {
    watch.key = virtualKey;
}

void InputStep::Skipping(UINT message) {
    watch.skipped = message;
}

void InputStep::AtPoint(POINT screen) {
    watch.x = screen.x;
    watch.y = screen.y;
    watch.atPoint = true;
}

HWND InputStep::TakenBy() const {
    return watch.takenBy;
}

bool InputStep::TakenAway() const {
    return watch.awayWhenTaken;
}

InputResult InputStep::Taken(int count, DWORD bound) {
    if (!wasOpen_) {
        return InputResult::Failed("the window was not open for input");
    }
    if (!hook_) {
        return InputResult::Done();
    }
    const DWORD start = GetTickCount();
    const auto settled = [&] {
        return watch.taken >= count || watch.landedElsewhere || !OpenForInput(window_);
    };
    if (!WaitUntil(settled, bound)) {
        return InputResult::Failed("its thread took " + std::to_string(watch.taken) + " of " +
                                   std::to_string(count) + " messages in time");
    }
    // The hook saw the message on its way out of the queue; the thread has handled it once
    // it answers a message sent after it.
    if (!watch.landedElsewhere && OpenForInput(window_) && !CameBack(window_, start, kInputWait)) {
        return InputResult::Failed("its thread did not come back to its message loop in time");
    }
    if (watch.landedElsewhere) {
        return InputResult::Failed("the press landed elsewhere");
    }
    return InputResult::Done();
}
