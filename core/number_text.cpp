/*
 * Converts between decimal text and 32-bit integers. Signed formatting writes a minus sign and
 * leaves the digits to the unsigned routine.
 */
#include "core/number_text.h"

uint32_t TextToNumber(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    while (IsSpace(*text)) {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    uint32_t value = 0;
    while (IsDigit(*text)) {
        value = value * 10u + static_cast<uint32_t>(*text - '0');
        ++text;
    }
    // Unsigned negation wraps, so "-1" gives 0xffffffff.
    return negative ? 0u - value : value;
}

int FormatUnsigned(uint32_t value, char* text) {
    char reversed[kUnsignedTextBytes];
    int length = 0;
    do {
        reversed[length++] = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    for (int i = 0; i < length; ++i) {
        text[i] = reversed[length - 1 - i];
    }
    text[length] = '\0';
    return length;
}

int FormatSigned(int32_t value, char* text) {
    if (value >= 0) {
        return FormatUnsigned(static_cast<uint32_t>(value), text);
    }
    text[0] = '-';
    // Negating after the cast keeps the lowest value defined: -2147483648 becomes 2147483648,
    // which int32_t cannot hold.
    return 1 + FormatUnsigned(0u - static_cast<uint32_t>(value), text + 1);
}
