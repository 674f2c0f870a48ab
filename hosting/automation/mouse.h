// The mouse as a person uses it, at points in the window's client coordinates. The pointer is
// first moved there and the step goes on only once the system has it there over that window (or
// a window inside it); every press and release then carries the same place, so that it lands
// there whatever moved the pointer meanwhile, and a release comes right behind a move to its
// point, so that the window's last move before it is there. A step fails, saying why, when the
// pointer did not arrive, the point is under another window once the threads of both are back in
// their message loops, or the press was not taken there.
#pragma once

#include <windows.h>

#include "hosting/automation/input_result.h"

InputResult MoveTo(HWND window, POINT clientPoint);
// `times` clicks in a row (2: a double click). A click on a button or a list whose first release
// the display's pointer spoiled is made again, all `times` of it.
InputResult ClickAt(HWND window, POINT clientPoint, int times = 1);
// At the centre of the window's client area.
InputResult Click(HWND window);
// Raw steps, for a drag that is looked at before the button is let go: MouseMove is taken once
// the window that has the mouse (the one under it, or the one that captured it) has moved.
InputResult MouseDown(HWND window, POINT clientPoint);
InputResult MouseMove(HWND window, POINT clientPoint);
// `pulledAway`, where given, says whether the display pulled the pointer away right before the
// release, so that the window let the button go elsewhere.
InputResult MouseUp(HWND window, POINT clientPoint, bool* pulledAway = nullptr);
