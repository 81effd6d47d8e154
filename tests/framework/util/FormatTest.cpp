/*
 * Formats values through composite strings and compares the text with exact expectations, covering
 * placeholders, default text, numeric formats and malformed input. Nearly all cases are tables of
 * a finished result and its expected text. A log capture in the fixture is active while the tables
 * are built, so the tests can also assert how many errors formatting logged. Valid input must log
 * none; a call with faulty parts logs one.
 */
#include "framework/util/Format.h"

#include "engine/core/Log.h"
#include "framework/persist/DoubleText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace format_test {

enum class Mood { Calm = 0, Angry = 3 };
constexpr auto EnumNamesOf(Mood) { return MakeEnumNames<Mood>({{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}}); }

// Has no name table, so its values are written as integers.
enum class Unnamed : std::int16_t { Some = -2 };

struct Ticket {
    int number;
};
// Found by argument-dependent lookup, which is how a type of its own supplies the text for a
// placeholder.
std::string ToString(const Ticket& ticket) { return "Ticket#" + std::to_string(ticket.number); }

} // namespace format_test

namespace {

using format_test::Mood;

// The result is owned because Format builds it on the spot; the expected text only views a
// literal.
struct Case {
    std::string actual;
    std::string_view expected;
};

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    // Every case is formatted inside the capture, so a good composite is also checked for
    // logging nothing.
    void ExpectAll(std::initializer_list<Case> cases) {
        int row = 0;
        for (const Case& c : cases) {
            EXPECT_EQ(c.actual, c.expected) << "case " << row;
            ++row;
        }
    }

    // As a member it exists before the test body starts, and so before the first Format call of
    // any table.
    engine::LogCapture mCapture;
};

// Doubled braces are read from the left, so three opening braces give one literal brace and then a
// placeholder. A positive width pads on the left and a negative one on the right, after the format
// is applied: 2.25 becomes 2.3 and then gets three spaces to fill 6. Text longer than the width is
// not cut.
TEST_F(FormatTest, PlaceholdersAndEscapes) {
    ExpectAll({
        {Format("{0}", 5), "5"},
        {Format("no placeholders"), "no placeholders"},
        {Format("{1}-{0}-{1}", "a", "b"), "b-a-b"},
        {Format("Fac_{0}_Hero_{1}_lv", 2, 17), "Fac_2_Hero_17_lv"},
        {Format("{{0}}", 5), "{0}"},
        {Format("{{{0}}}", 7), "{7}"},
        {Format("}}{{"), "}{"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", 42), "[42   ]"},
        {Format("[{0 , 3}]", 7), "[  7]"},
        {Format("[{0,6:F1}]", 2.25), "[   2.3]"},
        {Format("[{0,2}]", "long"), "[long]"},
    });
    EXPECT_EQ(mCapture.CountLevel(engine::LogLevel::Error), 0u);
}

TEST_F(FormatTest, DefaultTextOfEachKind) {
    const char* noText = nullptr;
    const std::string owned = "owned";
    ExpectAll({
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0}{1}{2}", std::string_view("view"), owned, noText), "viewowned"},
        {Format("{0}", 'x'), "x"},
        {Format("{0} {1}", std::uint8_t{200}, std::int8_t{-5}), "200 -5"},
        {Format("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Format("{0}", 1234.5), "1234.5"},
        {Format("{0}", 0.1 + 0.2), "0.3"},
        {Format("{0}", 1.0 / 3.0), "0.333333333333333"},
        {Format("{0}", 1e15), "1E+15"},
        {Format("{0}", 123456789012345.0), "123456789012345"},
        {Format("{0}", 0.0001), "0.0001"},
        {Format("{0}", 0.00001), "1E-05"},
        {Format("{0}", -0.0), "0"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 1.0f / 3.0f), "0.3333333"},
        {Format("{0}", 16777216.0f), "1.677722E+07"},
        {Format("{0} {1} {2}", std::nan(""), std::numeric_limits<double>::infinity(),
                -std::numeric_limits<float>::infinity()),
         "NaN Infinity -Infinity"},
        {Format("{0} {1}", Mood::Angry, static_cast<Mood>(7)), "Angry 7"},
        {Format("{0}", format_test::Unnamed::Some), "-2"},
        {Format("{0}", format_test::Ticket{12}), "Ticket#12"},
    });
    EXPECT_EQ(mCapture.CountLevel(engine::LogLevel::Error), 0u);
}

// The general form of "{0}" must be the save file's double text, so a value shown and a value
// stored read the same.
TEST_F(FormatTest, DefaultDoubleMatchesDoubleText) {
    // Includes values on both sides of the switch to an exponent, ties in the last kept digit and
    // the extremes of the type. Only agreement is checked here; the exact texts are pinned in the
    // tables.
    const double values[] = {0.0,  1.0,   -1.5,    1234.5, 0.1 + 0.2, 1.0 / 3.0, 1e15,  1e14 + 0.5,
                             1e-4, 1e-5,  -2e-300, 1e300,  6.02e23,   123456.5,  2.675, 999999999999999.0,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    for (double value : values) {
        EXPECT_EQ(Format("{0}", value), Tansy::DoubleToText(value)) << value;
    }
}

// Fixed forms round half away from zero on the value's 15 significant digits (floats: 7).
TEST_F(FormatTest, NumericFormats) {
    ExpectAll({
        {Format("{0:F1}", 2.25), "2.3"},
        {Format("{0:F2}", 2.675), "2.68"},
        {Format("{0:F2}", 1.005), "1.01"},
        {Format("{0:F2}", 0.125), "0.13"},
        {Format("{0:F0} {1:F0}", 2.5, -2.5), "3 -3"},
        {Format("{0:F2}", -0.001), "0.00"},
        {Format("{0:F}", 3), "3.00"},
        {Format("{0:f3}", 1e20), "100000000000000000000.000"},
        {Format("{0:F2}", 0.125f), "0.13"},
        {Format("{0:F1}", 0.95f), "1.0"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N2}", 1234.5), "1,234.50"},
        {Format("{0:N0}", -1234567.5), "-1,234,568"},
        {Format("{0:N1}", 999.95), "1,000.0"},
        {Format("{0:N}", 12), "12.00"},
        {Format("{0:N0}", std::numeric_limits<std::uint64_t>::max()), "18,446,744,073,709,551,615"},
        {Format("{0:D2}", 5), "05"},
        {Format("{0:D3}", -5), "-005"},
        {Format("{0:D}", 123), "123"},
        {Format("{0:D4}_{1:D3}", 12345, 7), "12345_007"},
        {Format("{0:d2}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Format("{0:P0}", 0.25), "25%"},
        {Format("{0:P0}", 0.125), "13%"},
        {Format("{0:P1}", 0.12345), "12.3%"},
        {Format("{0:P}", 1), "100.00%"},
        {Format("{0:P0}", 12.5), "1,250%"},
        {Format("{0:E2}", 1234.5), "1.23E+003"},
        {Format("{0:e}", 0.00012345), "1.234500e-004"},
        {Format("{0:E0}", 0), "0E+000"},
        {Format("{0:G}", 1234.5), "1234.5"},
        {Format("{0:G3}", 1234.5), "1.23E+03"},
        {Format("{0:g3}", 0.000012345), "1.23e-05"},
        {Format("{0:G5} {1:G2}", 12345, 12345), "12345 1.2E+04"},
        {Format("{0:G17}", 0.1), "0.10000000000000001"},
        {Format("{0:R} {1:R}", 0.1, 0.1 + 0.2), "0.1 0.30000000000000004"},
        {Format("{0:R}", 0.1f), "0.1"},
        {Format("{0:X} {1:x4}", 255, 255), "FF 00ff"},
        {Format("{0:X}", -1), "FFFFFFFF"},
        {Format("{0:X}", std::int16_t{-1}), "FFFF"},
        {Format("{0:X}", std::int64_t{-1}), "FFFFFFFFFFFFFFFF"},
        {Format("{0:F2} {1:E3}", std::nan(""), -std::numeric_limits<double>::infinity()), "NaN -Infinity"},
        {Format("{0:D} {1:G} {2:F} {3:X}", Mood::Angry, Mood::Angry, Mood::Calm, Mood::Angry),
         "3 Angry Calm 00000003"},
        {Format("FPS: {0:F2} ({1:F2} ms)", 59.94, 16.68), "FPS: 59.94 (16.68 ms)"},
    });
    EXPECT_EQ(mCapture.CountLevel(engine::LogLevel::Error), 0u);
}

// The format is not even checked for these kinds: Q passes for a character but is an error for an
// integer.
TEST_F(FormatTest, FormatsDoNotApplyToTextCharsAndBools) {
    ExpectAll({
        {Format("{0:F2}", "abc"), "abc"},
        {Format("{0:D5}", true), "True"},
        {Format("{0:Q}", 'z'), "z"},
    });
    EXPECT_EQ(mCapture.CountLevel(engine::LogLevel::Error), 0u);
}

// A bad composite keeps the faulty part as written and logs exactly one error for the call.
TEST_F(FormatTest, BadCompositesKeepTheirTextAndLogOnce) {
    const Case cases[] = {
        {Format("{1}", 5), "{1}"},
        {Format("{0}"), "{0}"},
        {Format("a {0:Q} b", 5), "a {0:Q} b"},
        {Format("{0:D2}", 2.5), "{0:D2}"},
        {Format("{0:X}", 1.5f), "{0:X}"},
        {Format("{0:R}", 5), "{0:R}"},
        {Format("{0:F100}", 1.0), "{0:F100}"},
        {Format("{0:0.00}", 5), "{0:0.00}"},
        {Format("{0:D3}", Mood::Calm), "{0:D3}"},
        {Format("x}y", 1), "x}y"},
        {Format("abc {0", 1), "abc {0"},
        {Format("{", 1), "{"},
        {Format("{}", 1), "{}"},
        {Format("{ 0}", 1), "{ 0}"},
        {Format("{-1}", 1), "{-1}"},
        {Format("{0,}", 1), "{0,}"},
        {Format("{0x}", 1), "{0x}"},
        {Format("{0:F{1}}", 1, 2), "{0:F{1}}"},
        {Format("{9999999}", 1), "{9999999}"},
        {Format("[{0,1000000}]", 1), "[{0,1000000}]"},
        {Format("{0} and {5} then {1:Q} and {1}", 1, 2), "1 and {5} then {1:Q} and 2"},
    };
    // Stops here on a mismatch, because the last log line is read below and must exist. The list
    // is evaluated in order, so that line belongs to the last case.
    ASSERT_EQ(mCapture.CountLevel(engine::LogLevel::Error), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
    }
    const auto lines = mCapture.Lines();
    // The last case has two faulty parts. Its single message must name both, while the valid
    // placeholders around them are still filled in.
    const std::string& last = lines.back().message;
    EXPECT_NE(last.find("{5}"), std::string::npos) << last;
    EXPECT_NE(last.find("{1:Q}"), std::string::npos) << last;
}

// The arguments come as a list built at run time instead of a parameter pack. The text argument is
// a view, so what it points to must last until the text is formatted; here it is a literal.
TEST_F(FormatTest, ListFormTakesRuntimeArguments) {
    const std::vector<FormatArg> args = {FormatArg(3), FormatArg(std::string_view("coins")), FormatArg(0.5)};
    EXPECT_EQ(FormatList("{0} {1} x{2}", args), "3 coins x0.5");
}

} // namespace
