// The window classes of the sandbox's own windows.
#pragma once

#include <windows.h>

// Registers a window class of this program with the arrow cursor; its name, for CreateWindowExA.
inline const char* RegisterWindowClass(WNDPROC procedure, const char* name) {
    WNDCLASSA type{};
    type.lpfnWndProc = procedure;
    type.hInstance = GetModuleHandleA(nullptr);
    type.hCursor = LoadCursor(nullptr, IDC_ARROW);
    type.lpszClassName = name;
    RegisterClassA(&type);
    return name;
}
