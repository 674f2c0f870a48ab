// One step of input through the system's queue, and the hook that sees the window's thread take
// it: a step counts as done once that thread has taken what the input brings and is back in its
// message loop, so that the next step sees its effect.
#pragma once

#include <mutex>
#include <vector>

#include <windows.h>

#include "hiscore/win32/owned.h"
#include "hosting/automation/input_result.h"
#include "hosting/automation/window_waits.h"

// Sends the input events in one go; failed when the system refused them.
InputResult SendInputs(std::vector<INPUT>& inputs);

// Watches the thread of `window` for the messages in [first, last] that the input sent after it
// is made brings. Windows of other processes cannot be watched: there the input is only sent.
// One step at a time watches.
class InputStep {
  public:
    InputStep(HWND window, UINT first, UINT last);
    ~InputStep();
    InputStep(const InputStep&) = delete;
    InputStep& operator=(const InputStep&) = delete;

    // Only key messages of this virtual key count.
    void ForKey(WORD virtualKey);
    // A message inside the range that does not count.
    void Skipping(UINT message);
    // Only mouse messages at this screen point count; a press elsewhere fails the step.
    void AtPoint(POINT screen);
    // Done once `count` of the messages were taken and the thread is back in its message loop,
    // or the input closed the window or opened a modal window over it. Input for a window that
    // was not open for it is never taken.
    InputResult Taken(int count, DWORD bound = kInputWait);
    // The window of the last message that counted; null before one did.
    HWND TakenBy() const;
    // Mouse messages at a point: whether the last move the thread took before the last message
    // that counted stood away from the point, so that the window had the pointer elsewhere then.
    bool TakenAway() const;

  private:
    HWND window_;
    bool wasOpen_;
    std::lock_guard<std::mutex> guard_;
    UniqueHook hook_;
};
