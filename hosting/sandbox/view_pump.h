// The window that shows a run brought up to date between the steps of a script, which run on
// the window's own thread.
#pragma once

#include <windows.h>

// Paints the window and lets this thread handle every message waiting for it; nothing without
// a window.
void ShowWindowNow(HWND window);
