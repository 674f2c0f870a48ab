// Driving windows as a person would: waiting for them with a bound, typing, clicking, pressing
// keys through the system's input queue. Each input step returns once the thread of the window it
// went to has taken it (or the window closed on it), so that the next step sees its effect; no
// step sleeps for a guessed time.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "hiscore/win32/owned.h"

// Failure bounds, not the pace: every wait ends as soon as what it waits for has happened, so
// they are set for a machine far busier than the one at hand.
constexpr DWORD kWindowWait = 20000;
// How long a window's thread may take to take one input step.
constexpr DWORD kInputWait = 15000;

// Polls until the condition holds or the time is up; true when it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kWindowWait);

// A visible top-level window of the given thread (0: any thread) that the match accepts.
HWND WaitForWindow(DWORD threadId, const std::function<bool(HWND)>& match,
                   DWORD timeoutMs = kWindowWait);
// A visible dialog box (class #32770) of the thread, whatever its caption.
HWND WaitForDialog(DWORD threadId, DWORD timeoutMs = kWindowWait);
// A visible dialog box of the thread with exactly this caption.
HWND WaitForDialogCaption(DWORD threadId, const char* caption, DWORD timeoutMs = kWindowWait);
// Waits until the window is gone (or hidden).
bool WaitForWindowGone(HWND window, DWORD timeoutMs = kWindowWait);

std::string WindowText(HWND window);
std::string ClassOf(HWND window);

// Brings the window to the front and waits until it is the foreground window and its thread has
// taken the activation (given the keyboard focus).
bool BringToFront(HWND window);

// The keyboard goes to the foreground window. Each of these is true once that window's thread
// has taken the last key released (or the window closed on a key).
// Types the characters of the text into whatever has the keyboard focus.
bool TypeText(const char* text);
// Presses and releases one key, with a modifier held down around it (VK_SHIFT, VK_CONTROL...).
bool PressKey(WORD virtualKey);
bool PressKeyWith(WORD modifier, WORD virtualKey);
// Selects all text of the focused edit box and deletes it.
bool ClearFocusedEdit();

// The mouse, at points in the window's client coordinates. The pointer is first moved there and
// the step goes on only once the system has it there over that window (or a window inside it);
// every press and release then carries the same place, so that it lands there whatever moved the
// pointer meanwhile. False when the pointer did not arrive, the point is under another window once
// the threads of both are back in their message loops, or the press was not taken there.
bool MoveTo(HWND window, POINT clientPoint);
// `times` clicks in a row (2: a double click).
bool ClickAt(HWND window, POINT clientPoint, int times = 1);
// At the centre of the window's client area.
bool Click(HWND window);
// Raw steps, for a drag that is looked at before the button is let go: MouseMove is taken once
// the window that has the mouse (the one under it, or the one that captured it) has moved.
bool MouseDown(HWND window, POINT clientPoint);
bool MouseMove(HWND window, POINT clientPoint);
bool MouseUp(HWND window, POINT clientPoint);

// Why the last input step of the calling thread that gave false stopped, for a test's message.
std::string LastInputFailure();

// Runs the driver on a thread of its own while the caller runs a modal entry point. When the
// driver returns, any dialog of the caller's thread that it left open is ended, so that a failed
// step cannot hang the test.
class DialogDriver {
  public:
    explicit DialogDriver(std::function<void(DWORD uiThread)> driver);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

  private:
    UniqueHandle<HANDLE, CloseHandle> thread_;
    std::function<void(DWORD)> driver_;
    DWORD uiThread_;
    static DWORD WINAPI Run(LPVOID self);
};

// Ends every dialog box of the thread, innermost first, as its Cancel (or OK) button would.
void EndDialogsOfThread(DWORD threadId);
