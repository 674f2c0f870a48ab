// The keyboard as a person uses it: the keys go to the foreground window, whose keyboard focus
// may be on a child. Each step is done once that window's thread has taken the last key released
// (or the window closed on a key).
#pragma once

#include <windows.h>

#include "hosting/automation/input_result.h"

// Types the characters of the text into whatever has the keyboard focus.
InputResult TypeText(const char* text);
// Presses and releases one key, with a modifier held down around it (VK_SHIFT, VK_CONTROL...).
InputResult PressKey(WORD virtualKey);
InputResult PressKeyWith(WORD modifier, WORD virtualKey);
// Selects all text of the focused edit box and deletes it.
InputResult ClearFocusedEdit();
