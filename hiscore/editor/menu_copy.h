// Copying a menu's items into another menu, sub-menus included.
#pragma once

#include <windows.h>

// Appends to the destination a copy of every item of the source, in order, with its id, text
// (cut to 79 characters) and state, and a copy of every sub-menu to any depth.
void CopyMenuItems(HMENU destination, HMENU source);

// Ends a text that GetMenuStringA cut to fit its buffer after the characters that it reports:
// some systems fill the whole buffer then and leave out the terminating zero.
void TerminateMenuText(char* text, int size, int copied);
