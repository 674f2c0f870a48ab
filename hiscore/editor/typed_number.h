// Numbers that the author types into the editor's dialogs.
#pragma once

#include <cstdint>

// The text read by the module's text-to-number rule, except that a digit run whose value is
// above 2^31-1 does not wrap. After a "-" such a run reads as the lowest 32-bit number, below
// every minimum; without one it is reported as too large, so that the caller can treat it as
// above its maximum.
struct TypedNumber {
    int32_t value;
    bool tooLarge;
};

TypedNumber ReadTypedNumber(const char* text);

// The value kept within minimum..maximum; a number too large to read gives the maximum.
int32_t ClampTypedNumber(TypedNumber number, int32_t minimum, int32_t maximum);
