// The cell grammars and text helpers on their own, where the readers would hide the reason of a
// failure.

#include "tables/TableEnum.h"
#include "tables/TableNumbers.h"
#include "tables/TableStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Holds both integer parsers to one grammar and separates its two kinds of failure: BadFormat for
// text that is no integer, OutOfRange for a well-formed integer the target type cannot hold.
TEST(TableNumbersTest, IntegerGrammarAndRange) {
    struct Case {
        std::string text;
        NumberParse result;
        std::int64_t value;
    };
    // Leading zeros do not count towards the range, so a long run of them before 12 still reads
    // 12, while a long run of nines is OutOfRange and not BadFormat. One sign is accepted, and
    // white space is dropped at the ends only.
    const std::vector<Case> int32Cases = {
        {" \t42\r\n", NumberParse::Ok, 42},
        {"-0", NumberParse::Ok, 0},
        {"00000000000000000000012", NumberParse::Ok, 12},
        {"-2147483648", NumberParse::Ok, std::numeric_limits<std::int32_t>::min()},
        {"2147483647", NumberParse::Ok, std::numeric_limits<std::int32_t>::max()},
        {"2147483648", NumberParse::OutOfRange, 0},
        {"-2147483649", NumberParse::OutOfRange, 0},
        {"99999999999999999999999", NumberParse::OutOfRange, 0},
        {"", NumberParse::BadFormat, 0},
        {"+", NumberParse::BadFormat, 0},
        {"+-1", NumberParse::BadFormat, 0},
        {"1 2", NumberParse::BadFormat, 0},
        {"0x10", NumberParse::BadFormat, 0},
        {"\xEF\xBC\x91", NumberParse::BadFormat, 0},  // a full-width digit is no digit here
    };
    for (const Case& c : int32Cases) {
        SCOPED_TRACE(c.text);
        // -99 is a marker: a failed parse must leave the output untouched, so the 0 in the failing
        // cases is never compared.
        std::int32_t value = -99;
        EXPECT_EQ(ParseTableInt32(c.text, value), c.result);
        EXPECT_EQ(value, c.result == NumberParse::Ok ? c.value : -99);
    }
    // The negative end reaches one further than the positive one, so the same digits pass with a
    // minus sign and fail without it.
    std::int64_t wide = 0;
    EXPECT_EQ(ParseTableInt64("-9223372036854775808", wide), NumberParse::Ok);
    EXPECT_EQ(wide, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseTableInt64("9223372036854775808", wide), NumberParse::OutOfRange);
}

TEST(TableNumbersTest, FloatGrammarAndRange) {
    struct Case {
        std::string text;
        NumberParse result;
        float value;
    };
    // Commas between or after digits are dropped, so "1,,2.5" reads 12.5. Values too small for a
    // float round to zero and stay Ok; only overflow is OutOfRange. A zero mantissa wins over a
    // huge exponent, and a long number can overflow with no exponent at all.
    const std::vector<Case> cases = {
        {"0.1", NumberParse::Ok, 0.1f},
        {" -1.5e+2 ", NumberParse::Ok, -150.0f},
        {"1,,2.5", NumberParse::Ok, 12.5f},
        {"1,", NumberParse::Ok, 1.0f},
        {"3.4028235e38", NumberParse::Ok, std::numeric_limits<float>::max()},
        {"1e-46", NumberParse::Ok, 0.0f},
        {"0.0000000000000000000000000000000000000000000000001", NumberParse::Ok, 0.0f},
        {"0e999999999999999999", NumberParse::Ok, 0.0f},
        {"1e999999999999999999", NumberParse::OutOfRange, 0},
        {"123456789012345678901234567890123456789012", NumberParse::OutOfRange, 0},
        {"-1e39", NumberParse::OutOfRange, 0},
        {"1e+", NumberParse::BadFormat, 0},
        {"1.5f", NumberParse::BadFormat, 0},
        {"1 .5", NumberParse::BadFormat, 0},
        {"-", NumberParse::BadFormat, 0},
        {"", NumberParse::BadFormat, 0},
        {"inf", NumberParse::BadFormat, 0},
        {"0x1p3", NumberParse::BadFormat, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float value = -99;
        EXPECT_EQ(ParseTableFloat(c.text, value), c.result);
        EXPECT_EQ(value, c.result == NumberParse::Ok ? c.value : -99.0f);
    }
    // Starts at 1 so that the zero must come from the parse. -0.0f == 0.0f holds, so only signbit
    // shows that the sign survived the underflow.
    float negativeTiny = 1;
    ASSERT_EQ(ParseTableFloat("-1e-60", negativeTiny), NumberParse::Ok);
    EXPECT_TRUE(negativeTiny == 0.0f && std::signbit(negativeTiny));
}

TEST(TableStringsTest, TrimRemovesUnicodeSpacesButNotOtherCharacters) {
    EXPECT_EQ(TrimTableWhiteSpace("\xE3\x80\x80\xC2\xA0 a\xE2\x80\xA8\xE2\x81\x9F"), "a");
    // The literal is split because "a" is a hex digit and would otherwise be taken into the escape
    // before it.
    EXPECT_EQ(TrimTableWhiteSpace("\xE2\x80\x8B" "a"), "\xE2\x80\x8B" "a");  // zero-width space stays
    EXPECT_EQ(TrimTableWhiteSpace("\xEF\xBB\xBF"), "\xEF\xBB\xBF");             // so does a byte order mark
    EXPECT_EQ(TrimTableWhiteSpace(" \t "), "");
    // An empty text splits into one empty piece, not into none, so list readers must handle empty
    // input themselves.
    EXPECT_EQ(SplitTableText("", ';'), (std::vector<std::string_view>{""}));
    EXPECT_EQ(SplitTableText(";a;", ';'), (std::vector<std::string_view>{"", "a", ""}));
}

} // namespace
