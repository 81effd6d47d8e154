/*
 * Pins down the text forms numbers take when written and read back. Doubles are written with
 * fifteen significant digits, switching to an exponent for large and small magnitudes, and the
 * reader takes that form along with spaces, a plus sign and grouping commas. Integers are read
 * more strictly, without commas or fractions. On a refusal the output variable must keep its
 * earlier value, which is why the tests preset it to 42 or 99.
 */
#include "framework/persist/DoubleText.h"
#include "framework/persist/IntegerText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace Tansy;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct TextCase {
    double value;
    const char* text;
};

// The plain form covers 0.0001 up to fifteen digits before the point; 0.00001 and 1e15 take an
// exponent, which has a sign and at least two digits. 0.1 + 0.2 is slightly above 0.3, but fifteen
// digits round that away.
TEST(DoubleTextTest, WritesFifteenSignificantDigitsInTheGeneralForm) {
    const TextCase cases[] = {
        {0, "0"},
        {-0.0, "-0"},
        {1, "1"},
        {-1.5, "-1.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456.5, "123456.5"},
        {12345678901234.5, "12345678901234.5"},
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E+15"},  // rounding carries into the exponent
        {1e15, "1E+15"},
        {2.5e20, "2.5E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {DBL_MAX, "1.79769313486232E+308"},
        {5e-324, "4.94065645841247E-324"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(DoubleToText(c.value), c.text) << "value " << c.value;
}

// Magnitudes out of range still parse: 1e400 becomes infinity and 1e-400 becomes 0, each with a
// true result.
TEST(DoubleTextTest, ReadsTheWrittenFormAndCommonVariants) {
    const TextCase cases[] = {
        {0.3, "0.3"},
        {-1.5, "  -1.5\t"},
        {2, "+2"},
        {7, "\n7\r\n"},
        {1234567.25, "1,234,567.25"},
        {1e15, "1E+15"},
        {1e-5, "1e-05"},
        {0.5, ".5"},
        {5, "5."},
        {2.5e20, "2.5E+20"},
        {123, "0123"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {kInf, "1e400"},
        {0, "1e-400"},
        {-kInf, "-1,000e400"},
    };
    for (const TextCase& c : cases) {
        double value = 99;
        EXPECT_TRUE(TryParseDoubleText(c.text, value)) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    // NaN is unequal even to itself and -0 equals 0, so an equality table cannot check them; isnan
    // and signbit can.
    double value = 0;
    ASSERT_TRUE(TryParseDoubleText("NaN", value));
    EXPECT_TRUE(std::isnan(value));
    ASSERT_TRUE(TryParseDoubleText("-0", value));
    EXPECT_TRUE(value == 0 && std::signbit(value));
}

TEST(DoubleTextTest, RejectsTextThatIsNotANumber) {
    for (const char* text : {"", "   ", "abc", "1.2.3", "1e", "1e+", "e5", "--1", "+-1", ",5", "1 2", "0x10", "1.5f",
                             ".", "-", "1;5", "Infinityx"}) {
        double value = 42;
        EXPECT_FALSE(TryParseDoubleText(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, 42) << '"' << text << '"';
    }
}

TEST(DoubleTextTest, TextIsStableAndWithinFifteenDigitsOfTheValue) {
    // The fixed seed repeats the same bit patterns on each run, and raw bits spread the values
    // over the whole exponent range.
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        const std::string text = DoubleToText(value);
        double parsed = 0;
        ASSERT_TRUE(TryParseDoubleText(text, parsed)) << text;
        EXPECT_EQ(DoubleToText(parsed), text);
        if (std::isfinite(parsed) && value != 0) {
            // One step in the fifteenth digit is 1e-14 for a value near 1, so rounding moves it by
            // at most 5e-15; larger leading digits lose relatively less.
            EXPECT_LE(std::abs(parsed - value) / std::abs(value), 5e-15) << text;
        }
    }
}

TEST(IntegerTextTest, ReadsPlainDecimalWithinRange) {
    struct Case {
        const char* text;
        bool parses;
        std::int64_t value;
    };
    const Case cases[] = {
        {"42", true, 42},
        {" -7 ", true, -7},
        {"+5", true, 5},
        {"007", true, 7},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"abc", false, 0},
        {"1.5", false, 0},
        {"1,000", false, 0},
        {"", false, 0},
        {"+-1", false, 0},
        {"- 1", false, 0},
    };
    for (const Case& c : cases) {
        std::int64_t value = 99;
        EXPECT_EQ(TryParseInt64Text(c.text, value), c.parses) << '"' << c.text << '"';
        EXPECT_EQ(value, c.parses ? c.value : 99) << '"' << c.text << '"';
    }
    std::int32_t small = 0;
    EXPECT_TRUE(TryParseInt32Text("-2147483648", small));
    EXPECT_EQ(small, INT32_MIN);
    // 2147483648 fits 64 bits but is one above the 32-bit maximum.
    EXPECT_FALSE(TryParseInt32Text("2147483648", small));
}

} // namespace
