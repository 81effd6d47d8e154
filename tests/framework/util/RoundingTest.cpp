/*
 * Checks rounding with ties to the even neighbour, for whole numbers, for a number of decimals and
 * for conversion to integers. The tables hold inputs where a simpler method gives another result,
 * and infinities and NaN are tested apart from them.
 */
#include "framework/util/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Ties go down for 2.5 and up for 3.5, since 2 and 4 are even. For 4503599627370497 even adding
// 0.5 would do harm: the sum is not representable and becomes 4503599627370498.
TEST(RoundingTest, WholeNumbersTieToEven) {
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {
        {2.5, 2.0},   {3.5, 4.0},   {-2.5, -2.0}, {-3.5, -4.0}, {0.5, 0.0},  {1.5, 2.0},  {-0.5, 0.0},
        {2.4, 2.0},   {2.6, 3.0},   {-2.6, -3.0}, {-0.4, 0.0},  {7.0, 7.0},  {0.0, 0.0},
        // The double just below one half must not round up (floor(x + 0.5) would).
        {0.49999999999999994, 0.0},
        // Beyond 2^52 every double is whole already.
        {4503599627370497.0, 4503599627370497.0}, {1e300, 1e300}, {-1e300, -1e300},
    };
    for (const Case& c : cases) {
        // Equality treats 0.0 and -0.0 as the same, so the sign of a zero result is not checked.
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(RoundHalfEven(kInf), kInf);
    EXPECT_EQ(RoundHalfEven(-kInf), -kInf);
    // NaN is unequal to everything, itself included, so it cannot go in the table.
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
}

// The value is scaled, rounded and scaled back: 0.375 becomes 37.5, then 38, then 0.38. Ties are
// judged after scaling, so the binary error of the product decides cases such as 1.005.
TEST(RoundingTest, DecimalsScaleThenRoundHalfEven) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {0.125, 2, 0.12},  // exact tie: even neighbour
        {0.375, 2, 0.38},
        {1.005, 2, 1.0},   // 1.005 × 100 is 100.49999… in binary
        {2.675, 2, 2.68},  // 2.675 × 100 rounds to exactly 267.5, then to the even 268
        {-0.125, 2, -0.12},
        {123.456, 0, 123.0},
        {1234.5678, 3, 1234.568},
        {5.5, -3, 6.0},                      // negative decimals count as 0
        {0.1234567890123456789, 20, 0.123456789012346},  // more than 15 count as 15
        {12345678901234567.0, 2, 12345678901234567.0},   // nothing left to round
    };
    for (const Case& c : cases) {
        // Allows a few units in the last place, as scaling back may be inexact.
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    }
    EXPECT_EQ(RoundHalfEven(kInf, 2), kInf);
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""), 2)));
}

// Converting a floating-point value outside the target range is undefined in C++, so the limits
// must be applied before the cast. 2147483647.5 ties to the even 2147483648, one past the maximum,
// and is held at the maximum. NaN gives 0.
TEST(RoundingTest, IntegerFormsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(RoundHalfEvenToInt32(2.5), 2);
    EXPECT_EQ(RoundHalfEvenToInt32(-3.5), -4);
    EXPECT_EQ(RoundHalfEvenToInt32(2147483646.5), 2147483646);
    EXPECT_EQ(RoundHalfEvenToInt32(2147483647.5), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(RoundHalfEvenToInt32(-2147483648.5), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(RoundHalfEvenToInt32(1e20), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(RoundHalfEvenToInt32(-kInf), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(RoundHalfEvenToInt32(std::nan("")), 0);

    EXPECT_EQ(RoundHalfEvenToInt64(4.5), 4);
    // The literal itself already becomes 9007199254740992, because doubles above 2^53 cannot hold
    // odd numbers.
    EXPECT_EQ(RoundHalfEvenToInt64(9007199254740993.0), 9007199254740992);
    // This is 2^63, one more than the largest 64-bit integer, while its negative is exactly the
    // smallest.
    EXPECT_EQ(RoundHalfEvenToInt64(9223372036854775808.0), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(RoundHalfEvenToInt64(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(RoundHalfEvenToInt64(kInf), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(RoundHalfEvenToInt64(std::nan("")), 0);
}

} // namespace
