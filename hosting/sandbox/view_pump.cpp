/*
 * UpdateWindow paints only what is marked invalid, so the whole window is invalidated first;
 * PeekMessageA then empties the queue without blocking.
 */
#include "hosting/sandbox/view_pump.h"

void ShowWindowNow(HWND window) {
    if (window == nullptr) {
        return;
    }
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
