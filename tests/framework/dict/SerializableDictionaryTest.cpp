/*
 * Tests a dictionary that is saved as two parallel arrays, one of keys and one of values, and can
 * also be filled from a JSON object. OnBeforeSerialize writes the arrays and OnAfterDeserialize
 * turns them back into entries. The tests copy the arrays from one table to another in place of a
 * real serializer. Loading replaces the earlier entries, but input that is unusable as a whole
 * leaves them alone, while a single bad JSON entry is only skipped and logged.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/dict/SerializableDictionary.h"
#include "framework/dict/SerializableDictionaryJson.h"

namespace {

// Stands in for a reward-action enumeration with explicit values.
enum class AdAction : int { Runner = 88, Size = 89, Income = 90, FlyCoin = 95 };

using CapTable = SerializableDictionary<AdAction, int>;
using CapMap = std::map<AdAction, int>;

// Views the table as the plain std::map it is built on, so comparisons look at the entries and not
// at the key and value arrays.
const CapMap& Entries(const CapTable& table) { return table; }

// Wraps each value in an object with a data member. Given as the third template argument, it makes
// m_values a list of these wrappers instead of bare strings.
struct NameStorage : Storage<std::string> {};
using NameTable = SerializableDictionary<int, std::string, NameStorage>;

// Turns a JSON key into an enumeration value, matching the exact spelling. An empty result tells
// the loader that the key is unknown. The table is built once, on the first call, and its views
// point at string literals, which last for the whole program.
std::optional<AdAction> ParseAdAction(std::string_view name) {
    static const std::map<std::string_view, AdAction> kNames = {
        {"Runner", AdAction::Runner}, {"Size", AdAction::Size},
        {"Income", AdAction::Income}, {"FlyCoin", AdAction::FlyCoin}};
    auto found = kNames.find(name);
    if (found == kNames.end()) return std::nullopt;
    return found->second;
}

TEST(SerializableDictionaryTest, SavingAndLoadingKeepsTheEntries) {
    CapTable saved;
    saved[AdAction::Income] = 3;
    saved[AdAction::Runner] = 5;
    saved[AdAction::FlyCoin] = 0;
    saved.OnBeforeSerialize();
    ASSERT_TRUE(saved.m_keys && saved.m_values);
    // The arrays follow the order of the keys, not of insertion: Runner is 88, Income 90 and
    // FlyCoin 95. The values line up with them by index, and the 0 is kept like any other value.
    EXPECT_EQ(*saved.m_keys, (std::vector<AdAction>{AdAction::Runner, AdAction::Income, AdAction::FlyCoin}));
    EXPECT_EQ(*saved.m_values, (std::vector<int>{5, 3, 0}));

    CapTable loaded;
    loaded[AdAction::Size] = 99; // replaced by the loaded entries
    loaded.m_keys = saved.m_keys;
    loaded.m_values = saved.m_values;
    loaded.OnAfterDeserialize();
    EXPECT_EQ(Entries(loaded), Entries(saved));
    // The arrays are only a means of transport and are released once the entries have been
    // rebuilt.
    EXPECT_FALSE(loaded.m_keys);
    EXPECT_FALSE(loaded.m_values);
}

TEST(SerializableDictionaryTest, StoredValuesRoundTripThroughStorageSlots) {
    NameTable saved;
    saved[2] = "two";
    saved[1] = "one";
    saved.OnBeforeSerialize();
    ASSERT_TRUE(saved.m_values);
    ASSERT_EQ(saved.m_values->size(), 2u);
    // Key 1 sorts before key 2, so its wrapper comes first although it was inserted last.
    EXPECT_EQ((*saved.m_values)[0].data, "one");

    NameTable loaded;
    loaded.m_keys = saved.m_keys;
    loaded.m_values = saved.m_values;
    loaded.OnAfterDeserialize();
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at(1), "one");
    EXPECT_EQ(loaded.at(2), "two");
}

TEST(SerializableDictionaryTest, ArraysThatDoNotPairUpLeaveEverythingAsItWas) {
    struct Case {
        const char* name;
        std::optional<std::vector<AdAction>> keys;
        std::optional<std::vector<int>> values;
    };
    // Both arrays must be present and of equal length. Each case breaks this in one way.
    const std::vector<Case> cases = {
        {"more keys", std::vector{AdAction::Runner, AdAction::Size}, std::vector{1}},
        {"more values", std::vector{AdAction::Runner}, std::vector{1, 2}},
        {"no keys", std::nullopt, std::vector{1}},
        {"no values", std::vector{AdAction::Runner}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapTable table;
        table[AdAction::Income] = 7;
        table.m_keys = c.keys;
        table.m_values = c.values;
        table.OnAfterDeserialize();
        EXPECT_EQ(table.size(), 1u);
        EXPECT_EQ(table.at(AdAction::Income), 7);
        // Rejected arrays are kept as they were, unlike after a successful load, which empties
        // them.
        EXPECT_EQ(table.m_keys, c.keys);
        EXPECT_EQ(table.m_values, c.values);
    }
}

TEST(SerializableDictionaryTest, ARepeatedKeyKeepsItsLaterValue) {
    CapTable table;
    table.m_keys = std::vector{AdAction::Runner, AdAction::Size, AdAction::Runner};
    table.m_values = std::vector{1, 2, 3};
    // Pairs are applied from first to last, so Runner gets 1 and is then overwritten by 3, leaving
    // two entries out of three pairs.
    table.OnAfterDeserialize();
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(AdAction::Runner), 3);
    EXPECT_EQ(table.at(AdAction::Size), 2);

    const std::vector<std::pair<AdAction, int>> source = {
        {AdAction::Income, 4}, {AdAction::Income, 6}};
    // CopyFrom also clears the table first, so Runner and Size disappear, and the second Income
    // pair wins.
    table.CopyFrom(source);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(AdAction::Income), 6);
}

TEST(SerializableDictionaryTest, ACopyHasTheSameEntries) {
    const CapMap entries = {{AdAction::Runner, 2}, {AdAction::Size, 4}};
    const CapTable table(entries);
    EXPECT_EQ(Entries(table), entries);
}

TEST(SerializableDictionaryTest, JsonEntriesThatDoNotFitAreLoggedAndSkipped) {
    engine::Log::SetStderrEnabled(false);
    engine::LogCapture capture;
    CapTable table;
    table[AdAction::Size] = 1; // replaced
    const auto settings = nlohmann::json::parse(R"({
        "Runner": 5,
        "Income": 2.0,
        "FlyCoin": 0,
        "Bogus": 3,
        "Size": "ten"
    })");
    // The result counts the accepted entries: Runner, Income and FlyCoin. 2.0 is taken as 2
    // because it is a whole number. The old Size entry is gone although its replacement was
    // refused, so the table is cleared whatever becomes of the single entries.
    EXPECT_EQ(SerializableDictionaryJson::Load(table, settings, ParseAdAction), 3u);
    EXPECT_EQ(Entries(table), (CapMap{{AdAction::Runner, 5}, {AdAction::Income, 2}, {AdAction::FlyCoin, 0}}));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "SerializableDictionary: skipped entry \"Bogus\": unknown key"), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning,
                            "SerializableDictionary: skipped entry \"Size\": value \"ten\" does not fit"),
              1u);
}

TEST(SerializableDictionaryTest, JsonValuesMustFitTheValueType) {
    engine::Log::SetStderrEnabled(false);
    struct Case {
        const char* json;
        bool fits;
    };
    // A value fits if it is a number, whole and within the range of int. 4.0 passes and 2.5 does
    // not, and booleans and numbers written as strings are refused rather than converted.
    // 2147483647 is the largest int, so one more is refused, as is one below the smallest,
    // -2147483648.
    const std::vector<Case> cases = {
        {"7", true},       {"-3", true},        {"4.0", true},   {"2.5", false},
        {"true", false},   {"null", false},     {"[1]", false},  {"\"3\"", false},
        {"2147483647", true}, {"2147483648", false}, {"-2147483649", false}, {"1e300", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case keeps the warnings of earlier cases out of the count.
        engine::LogCapture capture;
        CapTable table;
        nlohmann::json settings = nlohmann::json::object();
        settings["Runner"] = nlohmann::json::parse(c.json);
        SerializableDictionaryJson::Load(table, settings, ParseAdAction);
        EXPECT_EQ(table.count(AdAction::Runner), c.fits ? 1u : 0u);
        EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), c.fits ? 0u : 1u);
    }
}

TEST(SerializableDictionaryTest, JsonThatIsNotAnObjectLeavesTheDictionary) {
    engine::Log::SetStderrEnabled(false);
    engine::LogCapture capture;
    CapTable table;
    table[AdAction::Runner] = 4;
    // Input of the wrong shape is refused before the table is cleared, so Runner keeps its 4. It
    // is logged as an error, while single bad entries only give warnings.
    EXPECT_EQ(SerializableDictionaryJson::Load(table, nlohmann::json::array({1, 2}), ParseAdAction), 0u);
    EXPECT_EQ(table.at(AdAction::Runner), 4);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error,
                            "SerializableDictionary: expected a JSON object of key to value, got array"),
              1u);
}

} // namespace
