#include "hiscore/core/number_text.h"

#include <bit>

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
    return negative ? 0u - value : value;
}

namespace {

// "00" to "99": the texts are written two digits at a time, from the last pair to the first.
constexpr char kDigitPairs[] = "00010203040506070809"
                               "10111213141516171819"
                               "20212223242526272829"
                               "30313233343536373839"
                               "40414243444546474849"
                               "50515253545556575859"
                               "60616263646566676869"
                               "70717273747576777879"
                               "80818283848586878889"
                               "90919293949596979899";

// value / 100 for every 32-bit value, as a multiplication by its reciprocal: a build for size
// would otherwise keep a division instruction, by far the slowest step of a frame's texts.
uint32_t HundredthOf(uint32_t value) {
    return static_cast<uint32_t>((uint64_t{value} * 0x51eb851fu) >> 37);
}

constexpr uint32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};

// From the count of bits, without a loop: 1233 / 4096 is just above log10(2), so a value of b
// bits has b x 1233 / 4096 digits or one more, whether it reaches that power of ten or not. Zero
// is counted as 1: both have one digit.
int DigitCount(uint32_t value) {
    const uint32_t counted = value | 1u;
    const unsigned guess = (static_cast<unsigned>(std::bit_width(counted)) * 1233u) >> 12;
    return static_cast<int>(guess) + (counted >= kPowersOfTen[guess] ? 1 : 0);
}

} // namespace

int FormatUnsigned(uint32_t value, char* text) {
    // A single digit, most often the 0 of an entry nobody has played yet, is written at once:
    // the digit count costs it more than the whole text.
    if (value < 10) {
        text[0] = static_cast<char>('0' + value);
        text[1] = '\0';
        return 1;
    }
    const int length = DigitCount(value);
    char* end = text + length;
    *end = '\0';
    while (value >= 100) {
        const uint32_t rest = HundredthOf(value);
        const char* pair = kDigitPairs + 2 * (value - 100 * rest);
        end -= 2;
        end[0] = pair[0];
        end[1] = pair[1];
        value = rest;
    }
    if (value >= 10) {
        end[-2] = kDigitPairs[2 * value];
        end[-1] = kDigitPairs[2 * value + 1];
    } else {
        end[-1] = static_cast<char>('0' + value);
    }
    return length;
}

int FormatSigned(int32_t value, char* text) {
    if (value >= 0) {
        return FormatUnsigned(static_cast<uint32_t>(value), text);
    }
    text[0] = '-';
    return 1 + FormatUnsigned(0u - static_cast<uint32_t>(value), text + 1);
}
