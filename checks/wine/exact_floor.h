#pragma once

// The largest whole number not above x, worked out on the bits of the double alone: no state of
// the floating-point unit is read, changed or raised, and every double (zeros with their sign,
// infinities, NaNs, subnormals) comes back as the C library's floor gives it.
constexpr double ExactFloor(double x) {
    constexpr unsigned long long kFraction = 0x000fffffffffffffULL;
    constexpr int kBias = 0x3ff;
    constexpr int kFractionBits = 52;
    unsigned long long bits = __builtin_bit_cast(unsigned long long, x);
    const int exponent = static_cast<int>((bits >> kFractionBits) & 0x7ff) - kBias;
    const bool negative = (bits >> 63) != 0;
    if (exponent >= kFractionBits) {
        return x; // whole already, or an infinity or a NaN
    }
    if (exponent < 0) {
        // |x| < 1: a zero keeps its sign; anything else below zero goes down to -1.
        if ((bits << 1) == 0) {
            return x;
        }
        return negative ? -1.0 : 0.0;
    }
    const unsigned long long below = kFraction >> exponent;
    if ((bits & below) == 0) {
        return x;
    }
    if (negative) {
        bits += below; // carries into the exponent where the next whole number needs it
    }
    return __builtin_bit_cast(double, bits & ~below);
}
