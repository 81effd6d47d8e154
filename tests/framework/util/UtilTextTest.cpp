/*
 * Checks the text forms Util gives to large numbers, durations, percentages and byte sizes, mostly
 * as tables of input and exact expected text. The rows gather around the points where a form
 * changes: a new suffix, a tie in rounding, a sign, a cap or a value that is not finite. The short
 * number form gets a second test that walks through each power of 1000 a double can hold and takes
 * its expectation from the symbol helper, so the two have to agree.
 */
#include "framework/util/Util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(UtilShortStrTest, Table) {
    struct Case {
        double num;
        bool showDecimal;
        std::string_view expected;
    };
    // Below 1000 and without decimals a fraction rounds up toward positive infinity: 12.1 gives 13
    // and -5.5 gives -5. From 1000 on, three digits are kept and each factor of 1000 moves one
    // suffix further, so 1e15 is step 5, "aa". The largest double, about 1.797e308, is 180 units
    // of 1e306, step 102.
    const Case cases[] = {
        {0, false, "0"},
        {999, false, "999"},
        {999.4, false, "1000"},  // rounded up below 1000, so it reaches 1000 without a suffix
        {999.4, true, "999.4"},
        {12.1, false, "13"},
        {2.0, false, "2"},
        {0.125, true, "0.12"},   // half-to-even on the hundredths
        {0.375, true, "0.38"},
        {-5.5, false, "-5"},
        {-0.5, false, "0"},      // never "-0"
        {-1234.5, false, "-1234"},
        {-1234.5, true, "-1234.5"},
        {1000, false, "1K"},
        {1234, false, "1.23K"},
        {1234.5, false, "1.23K"},
        {1234.5, true, "1.23K"},  // decimals only matter below 1000
        {12250, false, "12.2K"},  // 122.5 → 122: half-to-even, not half-up
        {12350, false, "12.4K"},
        {12345, false, "12.3K"},
        {123456, false, "123K"},
        {999999, false, "1000K"},  // three digits reach 1000 but the suffix stays
        {1e6, false, "1M"},
        {1500000, false, "1.5M"},
        {2.5e12, false, "2.5T"},
        {1e15, false, "1aa"},
        {1e18, false, "1ab"},
        {1e93, false, "1ba"},
        {1e171, false, "1ca"},
        {1e246, false, "1cz"},
        {1e249, false, "1da"},
        {1e307, false, "10dt"},
        {std::numeric_limits<double>::max(), false, "180dt"},
        {kInf, false, "inf"},
        {-kInf, true, "inf"},
        {std::nan(""), false, "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::ShortStr(c.num, c.showDecimal), c.expected) << c.num << (c.showDecimal ? " with decimals" : "");
    }
}

// Each thousands step gets the next suffix, and its three digits are kept on both sides.
TEST(UtilShortStrTest, EveryReachableSuffixBoundary) {
    // The last step is k = 102, as 10^306 still fits a double and 10^309 does not.
    for (int k = 1; 3 * k <= 308; ++k) {
        const std::string suffix(Util::ShortStrSymbol(k));
        const double unit = std::pow(10.0, 3 * k);
        EXPECT_EQ(Util::ShortStr(unit), "1" + suffix) << k;
        EXPECT_EQ(Util::ShortStr(12.3 * unit), "12.3" + suffix) << k;
        // At k = 102 the product is beyond the largest double and becomes infinity, which has no
        // suffix to check.
        if (456.0 * unit < std::numeric_limits<double>::max()) {
            EXPECT_EQ(Util::ShortStr(456.0 * unit), "456" + suffix) << k;
        }
        // Just below a step the previous symbol applies: 0.9 · 10^6 is 900 thousands, so "900K".
        EXPECT_EQ(Util::ShortStr(unit * 0.9), "900" + std::string(Util::ShortStrSymbol(k - 1))) << k;
    }
}

TEST(UtilShortStrTest, FloatAndIntegerOverloads) {
    EXPECT_EQ(Util::ShortStr(1234.5f), "1.23K");
    EXPECT_EQ(Util::ShortStr(0.1f), "1");
    // As a double, 0.1f is slightly more than 0.1. Two decimals hide that difference, while
    // rounding up to a whole number gives 1 above.
    EXPECT_EQ(Util::ShortStr(0.1f, true), "0.1");
    EXPECT_EQ(Util::ShortStr(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(Util::ShortStr(1500), "1.5K");
    // 2500000000 does not fit a 32-bit int, hence the explicit 64-bit type.
    EXPECT_EQ(Util::ShortStr(std::int64_t{2500000000}), "2.5B");
}

TEST(UtilShortStrTest, SymbolTable) {
    struct Case {
        int k;
        std::string_view symbol;
    };
    // Single letters cover steps 1 to 4, then each leading letter covers 26 steps: "aa" is 5, so
    // "ba" is 5 + 26 = 31. The leading letter goes from d straight to f, at step 109. Steps
    // outside 0 to 160 give an empty symbol.
    const Case cases[] = {{0, ""},    {1, "K"},    {2, "M"},    {3, "B"},    {4, "T"},    {5, "aa"},
                          {30, "az"}, {31, "ba"},  {56, "bz"},  {57, "ca"},  {82, "cz"},  {83, "da"},
                          {102, "dt"}, {108, "dz"}, {109, "fa"}, {134, "fz"}, {135, "ga"}, {160, "gz"},
                          {161, ""},  {-1, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(Util::ShortStrSymbol(c.k), c.symbol) << c.k;
    }
    // The set holds views, not copies, so the symbol text has to outlive the loop. Its size equals
    // the count only if no two steps share a symbol.
    std::set<std::string_view> distinct;
    for (int k = 0; k < Util::kShortStrSymbolCount; ++k) {
        const std::string_view symbol = Util::ShortStrSymbol(k);
        // The empty check comes first because front() on an empty view is undefined.
        EXPECT_TRUE(symbol.empty() || symbol.front() != 'e') << k;
        distinct.insert(symbol);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(Util::kShortStrSymbolCount));
}

TEST(UtilGetTimeDescTest, Table) {
    struct Case {
        float seconds;
        bool containZero;
        std::string_view expected;
    };
    // The flag matters for exactly zero only: dashes without it, "00:00" with it. Negative values
    // and NaN give "00:00" either way of the two shown for zero being dashes. Fractions are cut,
    // and hours have no leading zero. 90061 s is 86400 + 3600 + 60 + 1, so "1D 1:01:01".
    const Case cases[] = {
        {0.0f, false, "--:--"},
        {-0.0f, false, "--:--"},
        {0.0f, true, "00:00"},
        {0.5f, false, "00:00"},
        {59.0f, false, "00:59"},
        {59.9f, false, "00:59"},
        {60.0f, false, "01:00"},
        {3599.0f, false, "59:59"},
        {3600.0f, false, "1:00:00"},
        {5400.0f, true, "1:30:00"},
        {86399.0f, false, "23:59:59"},
        {86400.0f, false, "1D 0:00:00"},
        {90061.0f, false, "1D 1:01:01"},
        {882007.0f, false, "10D 5:00:07"},
        {-5.0f, false, "00:00"},
        {std::nanf(""), false, "00:00"},
        {1e30f, false, "24855D 3:14:07"},  // capped at 2^31 - 1 seconds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::GetTimeDesc(c.seconds, c.containZero), c.expected) << c.seconds;
    }
}

TEST(UtilPercentStrTest, Table) {
    struct Case {
        double num;
        std::string_view expected;
    };
    // Whole percents round ties to even: 12.5 gives 12 and 37.5 gives 38. A result of zero loses
    // its minus sign, and 1e13, which is 1e15 percent, is written with an exponent.
    const Case cases[] = {{0.25, "25%"},  {0.125, "12%"}, {0.375, "38%"},   {1.0, "100%"}, {0.0, "0%"},
                          {-0.001, "0%"}, {-0.5, "-50%"}, {0.0015, "0%"},   {2.5, "250%"}, {1e13, "1E+15%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Util::PercentStr(c.num), c.expected) << c.num;
    }
    EXPECT_EQ(Util::PercentStr(0.25f), "25%");
    // 0.29f is slightly below 0.29, so cutting instead of rounding would give 28%.
    EXPECT_EQ(Util::PercentStr(0.29f), "29%");
}

TEST(UtilBytesToReadableValueTest, Table) {
    struct Case {
        std::int64_t bytes;
        std::string_view expected;
    };
    // The unit is chosen before rounding: 1048575 bytes are just under 1024 KB and print as
    // "1,024.00 KB", not as 1 MB. From 2^60 on the units are used up and the plain byte count is
    // printed.
    const Case cases[] = {
        {0, "0.00 B"},
        {512, "512.00 B"},
        {1023, "1,023.00 B"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1152, "1.13 KB"},  // 1.125: texts round half away from zero
        {1048575, "1,024.00 KB"},
        {1048576, "1.00 MB"},
        {5368709120, "5.00 GB"},
        {std::int64_t{1} << 40, "1.00 TB"},
        {(std::int64_t{3} << 49), "1.50 PB"},
        {std::int64_t{1} << 60, "1152921504606846976"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {-1, "-1.00 B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::BytesToReadableValue(c.bytes), c.expected) << c.bytes;
    }
    // The index is the number of divisions by 1024, and the suffix brings its own leading space.
    EXPECT_EQ(Util::ByteSizeSuffix(0), " B");
    EXPECT_EQ(Util::ByteSizeSuffix(5), " PB");
    EXPECT_EQ(Util::ByteSizeSuffix(6), "");
}

} // namespace
