// Pictures of windows as the screen shows them.
#pragma once

#include <string>

#include <windows.h>

#include "hiscore/win32/owned.h"

// A copy of what the window shows on the screen now, as a new bitmap.
UniqueBitmap CaptureWindow(HWND window);

// Captures the window and saves it as a PNG file; true when the file was written.
bool SaveWindowPng(HWND window, const std::string& path);

// A copy of the window from the screen once the copy shows every visible control of the window
// (ShownControls finds none missing): taken again until then, for at most timeoutMs, after
// which the last copy is given. A control paints in its own time after its dialog opens.
UniqueBitmap CaptureWhenDrawn(HWND window, DWORD timeoutMs);
