#include "hiscore/editor/typed_number.h"

#include "hiscore/core/number_text.h"

namespace {

const char* PastSpace(const char* text) {
    while (IsSpace(*text)) {
        ++text;
    }
    return text;
}

// Whether the leading digit run, past white space and a sign, is above 2^31-1.
bool DigitRunTooLarge(const char* text) {
    text = PastSpace(text);
    if (*text == '+' || *text == '-') {
        ++text;
    }
    uint64_t value = 0;
    for (; IsDigit(*text); ++text) {
        value = value * 10 + static_cast<uint64_t>(*text - '0');
        if (value > INT32_MAX) {
            return true;
        }
    }
    return false;
}

} // namespace

TypedNumber ReadTypedNumber(const char* text) {
    if (DigitRunTooLarge(text)) {
        // A large negative number is still negative: it must not land on the maximum.
        if (*PastSpace(text) == '-') {
            return TypedNumber{INT32_MIN, false};
        }
        return TypedNumber{INT32_MAX, true};
    }
    return TypedNumber{static_cast<int32_t>(TextToNumber(text)), false};
}

int32_t ClampTypedNumber(TypedNumber number, int32_t minimum, int32_t maximum) {
    if (number.tooLarge || number.value > maximum) {
        return maximum;
    }
    return number.value < minimum ? minimum : number.value;
}
