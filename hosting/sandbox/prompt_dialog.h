// A one-line question to the person at the display.
#pragma once

#include <string>

#include <windows.h>

// Asks under the title, with the text as the answer offered; true, with the text typed, on OK.
bool AskText(HWND owner, const std::string& title, std::string& text);
