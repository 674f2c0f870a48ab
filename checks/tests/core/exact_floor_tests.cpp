// The floor that the test sessions' Wine programs are given in place of the C library's: the
// same double for every double, by a table of the edges and by the C library over a sweep.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include <gtest/gtest.h>

#include "checks/wine/exact_floor.h"

namespace {

uint64_t Bits(double x) {
    return std::bit_cast<uint64_t>(x);
}

// Equal as doubles and in their sign, so that -0 and 0 differ; any NaN equals any NaN.
::testing::AssertionResult SameFloor(double x, double expected) {
    const double got = ExactFloor(x);
    if ((std::isnan(got) && std::isnan(expected)) || Bits(got) == Bits(expected)) {
        return ::testing::AssertionSuccess();
    }
    char bits[24];
    std::snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(Bits(x)));
    return ::testing::AssertionFailure()
           << "floor of " << x << " (bits " << bits << "): " << got << ", expected " << expected;
}

TEST(ExactFloor, TheEdgesOfEachRange) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        double expected;
    } cases[] = {
        {0.0, 0.0},
        {-0.0, -0.0},
        {0.5, 0.0},
        {-0.5, -1.0},
        {0.9999999999999999, 0.0},
        {-0.9999999999999999, -1.0},
        {1.0, 1.0},
        {-1.0, -1.0},
        {1.5, 1.0},
        {-1.5, -2.0},
        {2.5, 2.0},
        {-2.5, -3.0},
        {123.75, 123.0},
        {-123.25, -124.0},
        // The largest doubles with a fraction, and the first without.
        {4503599627370495.5, 4503599627370495.0},
        {-4503599627370495.5, -4503599627370496.0},
        {4503599627370496.0, 4503599627370496.0},
        {-4503599627370497.0, -4503599627370497.0},
        {1e300, 1e300},
        {-1e300, -1e300},
        // The smallest numbers: a subnormal, the least normal.
        {4.9406564584124654e-324, 0.0},
        {-4.9406564584124654e-324, -1.0},
        {2.2250738585072014e-308, 0.0},
        {-2.2250738585072014e-308, -1.0},
        {kInfinity, kInfinity},
        {-kInfinity, -kInfinity},
        {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameFloor(c.x, c.expected));
    }
    // A negative number one step below a power of two carries into the exponent.
    EXPECT_TRUE(SameFloor(-std::nextafter(2.0, 0.0), -2.0));
    EXPECT_TRUE(SameFloor(-std::nextafter(1024.0, 0.0), -1024.0));
    EXPECT_TRUE(SameFloor(std::nextafter(1024.0, 0.0), 1023.0));
}

// Every exponent, with fractions near the whole numbers and anywhere between, of both signs.
TEST(ExactFloor, GivesTheCLibrarysFloorOverASweep) {
    uint64_t state = 0x9e3779b97f4a7c15ULL;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state;
    };
    int checked = 0;
    for (uint64_t exponent = 0; exponent <= 0x7ff; ++exponent) {
        for (int i = 0; i < 200; ++i) {
            uint64_t fraction = next() >> 12;
            if (i % 4 == 1) {
                fraction |= 0x000fffffffffff00ULL; // just below the next whole number
            } else if (i % 4 == 2) {
                fraction &= 0xffULL; // just above a whole number
            }
            const uint64_t sign = static_cast<uint64_t>(i & 1) << 63;
            const double x = std::bit_cast<double>(sign | exponent << 52 | fraction);
            ASSERT_TRUE(SameFloor(x, std::floor(x)));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2048 * 200);
}

} // namespace
