// Driving windows as a person would: waiting for them with a bound, typing, clicking, pressing
// keys through the system's input queue.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

constexpr DWORD kWindowWait = 10000;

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

// Brings the window to the front and waits until it is the foreground window.
bool BringToFront(HWND window);
// Types the characters of the text into whatever has the keyboard focus.
void TypeText(const char* text);
// Presses and releases one key, with modifiers held down around it (VK_SHIFT, VK_CONTROL...).
void PressKey(WORD virtualKey);
void PressKeyWith(WORD modifier, WORD virtualKey);
// Selects all text of the focused edit box and deletes it.
void ClearFocusedEdit();

// Mouse clicks at a point given in the window's client coordinates (centre by default).
void ClickAt(HWND window, POINT clientPoint);
void Click(HWND window);
void DoubleClickAt(HWND window, POINT clientPoint);
// Presses the button at one client point, moves to another and releases there.
void DragFromTo(HWND window, POINT from, POINT to);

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
    HANDLE thread_;
    std::function<void(DWORD)> driver_;
    DWORD uiThread_;
    static DWORD WINAPI Run(LPVOID self);
};

// Ends every dialog box of the thread, innermost first, as its Cancel (or OK) button would.
void EndDialogsOfThread(DWORD threadId);
