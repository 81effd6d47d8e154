/*
 * Checks the digit rounding, text parsing and small comparison helpers of Util, together with the
 * errors they log. A log capture in the fixture counts those errors, so a test can tell a silent
 * result from a reported one. Where a count has to belong to one input, the capture is cleared
 * just before the call.
 */
#include "framework/util/Util.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

class UtilNumberTest : public ::testing::Test {
protected:
    // Some tests provoke errors on purpose. The switch is global, so TearDown has to turn the
    // output back on for the tests that follow.
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    engine::LogCapture mCapture;
};

TEST_F(UtilNumberTest, RetainKeepsSignificantDigits) {
    struct Case {
        double d;
        int n;
        double expected;
    };
    // Integer digits use up n first: 123.456 to 5 digits has three of them, which leaves two
    // decimals, 123.46. Zeros after the point do not count, so 0.012345 to 3 digits gives 0.0123.
    // A negative n leaves no digit at all.
    const Case cases[] = {
        {0.0, 3, 0.0},
        {12345.678, 3, 12300.0},   // integer digits beyond n are cut
        {-12345.678, 3, -12300.0},
        {99999.0, 2, 99000.0},     // cut, not rounded
        {123.456, 3, 123.0},
        {123.456, 5, 123.46},
        {1.5, 1, 2.0},
        {2.5, 1, 2.0},             // half-to-even
        {0.012345, 3, 0.0123},
        {-0.012345, 3, -0.0123},
        {0.5, 2, 0.5},
        {1.0, 3, 1.0},
        {123.0, -5, 0.0},
        {1e300, 3, 1e300},         // rounding a value without fraction digits changes nothing
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Util::Retain(c.d, c.n), c.expected) << c.d << " to " << c.n;
    }
    EXPECT_TRUE(std::isinf(Util::Retain(std::numeric_limits<double>::infinity(), 3)));
    EXPECT_TRUE(std::isnan(Util::Retain(std::nan(""), 3)));
    EXPECT_EQ(mCapture.CountLevel(engine::LogLevel::Error), 0u);
}

// Tiny values would need more than 15 fraction digits: reported, and the value is kept.
TEST_F(UtilNumberTest, RetainBeyondFifteenDecimalsLogsAndKeepsTheValue) {
    const double tiny[] = {1.234e-20, std::numeric_limits<double>::denorm_min()};
    for (double d : tiny) {
        mCapture.Clear();
        // Compared exactly, since the input must come back unchanged. Three digits of 1.234e-20
        // would take 22 decimals.
        EXPECT_EQ(Util::Retain(d, 3), d);
        EXPECT_EQ(mCapture.CountLevel(engine::LogLevel::Error), 1u) << d;
    }
    EXPECT_EQ(Util::Retain(0.5, 16), 0.5);
    // One error is left from the last loop pass, which cleared the capture first, and one comes
    // from the call with 16 digits.
    EXPECT_EQ(mCapture.CountLevel(engine::LogLevel::Error), 2u);
}

TEST_F(UtilNumberTest, TryDoubleParseAcceptsTheDoubleTextForms) {
    struct Case {
        std::string_view text;
        double expected;
    };
    const Case cases[] = {
        {"1234.5", 1234.5},  {" 12 ", 12.0},         {"\t-3.5\n", -3.5},    {"+7", 7.0},
        {"1,234,567.25", 1234567.25}, {"1E+15", 1e15}, {"1e-5", 1e-5},       {".5", 0.5},
        {"5.", 5.0},         {"-0", 0.0},            {"Infinity", std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        // No row expects -1, so an output left unwritten fails the comparison.
        double value = -1.0;
        EXPECT_TRUE(Util::TryDoubleParse(c.text, value)) << c.text;
        // Minus zero equals zero here, so the sign of the "-0" result is not tested.
        EXPECT_EQ(value, c.expected) << c.text;
    }
    EXPECT_EQ(mCapture.CountLevel(engine::LogLevel::Error), 0u);
}

TEST_F(UtilNumberTest, TryDoubleParseRejectsJunkWithZeroAndOneError) {
    const std::string_view junk[] = {"abc", "", "  ", "12abc", "1.2.3", ",123", "1 2", "1e", "--1", "."};
    for (std::string_view text : junk) {
        mCapture.Clear();
        // A failed parse has to overwrite the output with zero, which the start value 99 makes
        // visible.
        double value = 99.0;
        EXPECT_FALSE(Util::TryDoubleParse(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, 0.0) << '"' << text << '"';
        EXPECT_EQ(mCapture.Count(engine::LogLevel::Error,
                                 std::string(text) + " Error:Input string was not in a correct format."),
                  1u)
            << '"' << text << '"';
    }
}

TEST_F(UtilNumberTest, SmallComparisons) {
    EXPECT_EQ(Util::SelectMax(3, -4), 3);
    EXPECT_EQ(Util::SelectMin(3, -4), -4);
    // The two calls differ only in the order of the angles, so the difference has to be taken
    // without its sign.
    EXPECT_TRUE(Util::ApproximatelyAngle(10.0f, 10.4f, 0.5f));
    EXPECT_TRUE(Util::ApproximatelyAngle(10.4f, 10.0f, 0.5f));
    EXPECT_FALSE(Util::ApproximatelyAngle(10.0f, 10.5f, 0.5f));  // strictly below
}

} // namespace
