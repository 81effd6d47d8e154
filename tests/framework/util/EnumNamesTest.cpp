/*
 * Checks the mapping between enum values and their names in both directions, at compile time and
 * at run time. Each test enum supplies its table through an EnumNamesOf function, which ToString,
 * TryParse and the lookup functions then work from. Values without a name are handled as plain
 * integers of the underlying type.
 */
#include "framework/util/EnumNames.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace enum_names_test {

// Covers a negative value and two names for the value 1, in a signed 8-bit type.
enum class Level : std::int8_t { Low = -1, Normal = 0, High = 1, Highest = 1 };
// Must stand in the namespace of the enum, where argument-dependent lookup finds it.
constexpr auto EnumNamesOf(Level) {
    return MakeEnumNames<Level>(
        {{Level::Low, "Low"}, {Level::Normal, "Normal"}, {Level::High, "High"}, {Level::Highest, "Highest"}});
}

// 200 fits only an unsigned byte, so reading it as signed would show up as a wrong number.
enum Slot : std::uint8_t { SlotA = 1, SlotB = 200 };
constexpr auto EnumNamesOf(Slot) { return MakeEnumNames<Slot>({{SlotA, "SlotA"}, {SlotB, "SlotB"}}); }

} // namespace enum_names_test

namespace {

using enum_names_test::Level;
using enum_names_test::Slot;

// These compile only if the lookups are usable in constant expressions.
static_assert(NamedEnum<Level>);
static_assert(!NamedEnum<int>);
static_assert(FindEnumName(Level::Low) == std::string_view("Low"));
static_assert(!IsDefined(static_cast<Level>(5)));

TEST(EnumNamesTest, ToStringGivesTheNameOrTheInteger) {
    EXPECT_EQ(ToString(Level::Low), "Low");
    EXPECT_EQ(ToString(Level::Normal), "Normal");
    // Two names for one value: the first one declared wins.
    EXPECT_EQ(ToString(Level::Highest), "High");
    EXPECT_EQ(ToString(static_cast<Level>(-7)), "-7");
    EXPECT_EQ(ToString(enum_names_test::SlotB), "SlotB");
    EXPECT_EQ(ToString(static_cast<Slot>(255)), "255");
}

// Surrounding whitespace is ignored, but the rest must be one whole name or one integer with at
// most one sign. Prefixes such as Hig and lists such as High Low fail. A number must fit the
// underlying type, so 42 is accepted without a name while 128 is not.
TEST(EnumNamesTest, TryParseReadsNamesAndNumbers) {
    struct Case {
        std::string_view text;
        bool ignoreCase;
        bool ok;
        Level expected;
    };
    const Case cases[] = {
        {"High", false, true, Level::High},
        {"Highest", false, true, Level::High},
        {"  Low\t", false, true, Level::Low},
        {"high", false, false, Level::Normal},
        {"hIGh", true, true, Level::High},
        {"1", false, true, Level::High},
        {"+1", false, true, Level::High},
        {"-1", false, true, Level::Low},
        {"42", false, true, static_cast<Level>(42)},  // numbers need no enumerator
        {"128", false, false, Level::Normal},         // beyond the underlying int8
        {"", false, false, Level::Normal},
        {"   ", false, false, Level::Normal},
        {"+", false, false, Level::Normal},
        {"+-1", false, false, Level::Normal},
        {"1x", false, false, Level::Normal},
        {"Hig", true, false, Level::Normal},
        {"High Low", false, false, Level::Normal},
    };
    for (const Case& c : cases) {
        Level value = Level::Low;  // failures must reset it to 0
        EXPECT_EQ(TryParse(c.text, value, c.ignoreCase), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }

    Slot slot = enum_names_test::SlotA;
    EXPECT_TRUE(TryParse("SlotB", slot));
    EXPECT_EQ(slot, enum_names_test::SlotB);
    // The underlying type is unsigned, so a negative number is out of range.
    EXPECT_FALSE(TryParse("-1", slot));
}

// Values are compared, not names: Highest is written as High, which reads back as the same value
// 1.
TEST(EnumNamesTest, EveryNameReadsBackToItsValue) {
    for (const auto& entry : EnumNameTable<Level>()) {
        Level value = Level::Normal;
        ASSERT_TRUE(TryParse(ToString(entry.value), value)) << entry.name;
        EXPECT_EQ(value, entry.value) << entry.name;
    }
}

} // namespace
