// Waiting for windows with a bound: for one to show or to go, for a condition, for the
// foreground, for a window's thread to come back to its message loop. No wait sleeps for a
// guessed time.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "hosting/automation/input_result.h"

// Failure bounds, not the pace: every wait ends as soon as what it waits for has happened, so
// they are set for a machine far busier than the one at hand.
constexpr DWORD kWindowWait = 20000;
// How long a window's thread may take to take one input step.
constexpr DWORD kInputWait = 15000;

// Polls until the condition holds or the time is up; true when it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kWindowWait);

// A visible top-level window of the given thread (0: any thread) that the match accepts, now.
HWND FindWindowOf(DWORD threadId, const std::function<bool(HWND)>& match);
// The same, waited for.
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

// Still there for input: not closed, hidden or put under a modal window (a release then goes
// to no window).
bool OpenForInput(HWND window);
// True once the window's thread has answered a message sent now: it is back in its message loop,
// done with all it was handling (or the window is gone). False when the time, counted from
// `start` (GetTickCount), ran out first.
bool CameBack(HWND window, DWORD start, DWORD timeoutMs);

// Brings the window to the front and waits until it is the foreground window and its thread has
// taken the activation (given the keyboard focus).
InputResult BringToFront(HWND window);
