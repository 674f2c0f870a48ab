// The value dialog: a number within a range, typed or set with a slider.
#pragma once

#include <cstdint>

#include <windows.h>

// What the value dialog enters: a number within minimum..maximum, under the caption.
struct ValueRange {
    int32_t minimum;
    int32_t maximum;
    int32_t value;
    const char* caption;
};

// Runs the value dialog over the owner, opened with the range: 1 after OK, with the number
// entered in its value; 0 after Cancel.
int32_t RunValueDialog(HWND owner, ValueRange& range);
