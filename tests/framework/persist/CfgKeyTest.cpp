/*
 * Tests typed settings keys that keep a value in memory and write it to a preference store under
 * their name. The cases cover the stored form of each type, reading damaged or missing entries,
 * change notifications, duplicate names and a reload from disk. Two pieces of shared state matter
 * throughout: the bound store and the list of names in CfgPublicData. Forgetting the names while
 * keeping the store stands in for a restart, because a key created afterwards has to load its
 * value from the entry.
 */
#include "framework/persist/CfgKeys.h"

#include "support/TempDir.h"
#include "framework/persist/PersistTest.h"

#include <fmt/format.h>

#include <functional>

using namespace Tansy;

using engine::LogCapture;
using engine::PrefType;

namespace {

enum class Shade { Red = 0, Green = 1, Blue = 2 };

using StrList = std::vector<std::string>;
using IntList = std::vector<int>;
using DoubleList = std::vector<double>;

class CfgKeyTest : public PersistTest {
protected:
    // The entry as text, whatever its type, for comparing stored forms.
    std::string Stored(const std::string& key) {
        // value() throws when the key has no entry, so callers check the type first.
        switch (Store().TypeOf(key).value()) {
        case PrefType::Int: return std::to_string(Store().GetInt(key));
        case PrefType::Float: return fmt::format("{}", Store().GetFloat(key));
        case PrefType::String: return Store().GetString(key);
        }
        return {};
    }
    // Makes the next key of a name load afresh, as after a restart.
    void ForgetKeys() { CfgPublicData::Reset(); }
};

// What each key type writes, and what a key created later reads back from that entry.
struct StoredFormCase {
    const char* name;
    std::function<void()> assign;  // creates the key "k" and assigns the value
    PrefType type;
    std::string stored;
    std::function<bool()> readsBack;  // a new key "k" with another default sees the expected value
};

TEST_F(CfgKeyTest, EachKeyTypeWritesItsStoredFormAndReadsItBack) {
    // Some values are picked for their edge. The sum 0.1 + 0.2 is slightly above 0.3 in binary,
    // yet is stored as "0.3" and reads back as exactly 0.3. The Long value lies just past the
    // range where a double holds every integer, so a detour through double would change it. String
    // lists are joined with two commas: {"a", "", "b"} becomes "a,,,,b", and reading drops the
    // empty piece, so that list does not survive unchanged.
    const StoredFormCase cases[] = {
        {"Int", [] { IntCfgKey("k", 1).SetVal(-7); }, PrefType::Int, "-7",
         [] { return IntCfgKey("k", 1).Val() == -7; }},
        {"BoolTrue", [] { BoolCfgKey("k", false).SetVal(true); }, PrefType::Int, "1",
         [] { return BoolCfgKey("k", false).Val(); }},
        {"BoolFalse", [] { BoolCfgKey("k", true).SetVal(false); }, PrefType::Int, "0",
         [] { return !BoolCfgKey("k", true).Val(); }},
        {"Float", [] { FloatCfgKey("k", 0).SetVal(1.25f); }, PrefType::Float, "1.25",
         [] { return FloatCfgKey("k", 0).Val() == 1.25f; }},
        {"DoubleRounded", [] { DoubleCfgKey("k", 0).SetVal(0.1 + 0.2); }, PrefType::String, "0.3",
         [] { return DoubleCfgKey("k", 1).Val() == 0.3; }},
        {"DoubleLarge", [] { DoubleCfgKey("k", 0).SetVal(2.5e20); }, PrefType::String, "2.5E+20",
         [] { return DoubleCfgKey("k", 1).Val() == 2.5e20; }},
        {"Long", [] { LongCfgKey("k", 0).SetVal(-9007199254740993); }, PrefType::String, "-9007199254740993",
         [] { return LongCfgKey("k", 1).Val() == -9007199254740993; }},
        {"String", [] { StringCfgKey("k", "").SetVal("a,,b"); }, PrefType::String, "a,,b",
         [] { return StringCfgKey("k", "x").Val() == "a,,b"; }},
        {"StrList", [] { StrListCfgKey("k", {}).SetVal({"a", "", "b"}); }, PrefType::String, "a,,,,b",
         [] { return StrListCfgKey("k", {"x"}).Val() == StrList{"a", "b"}; }},
        {"IntList", [] { IntListCfgKey("k", {}).SetVal({3, 1, 2}); }, PrefType::String, "3,1,2",
         [] { return IntListCfgKey("k", {9}).Val() == IntList{3, 1, 2}; }},
        {"DoubleList", [] { DoubleListCfgKey("k", {}).SetVal({0.5, 1e15, 0.1 + 0.2}); }, PrefType::String,
         "0.5,1E+15,0.3", [] { return DoubleListCfgKey("k", {9}).Val() == DoubleList{0.5, 1e15, 0.3}; }},
        {"Enum", [] { EnumCfgKey<Shade>("k", Shade::Red).SetVal(Shade::Blue); }, PrefType::Int, "2",
         [] { return EnumCfgKey<Shade>("k", Shade::Green).Val() == Shade::Blue; }},
    };
    for (const StoredFormCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The table reuses the name "k", so both the entry and the registered name must be gone
        // before the next case.
        Store().DeleteAll();
        ForgetKeys();
        c.assign();
        // Stops here when the entry is missing, since Stored would throw on it.
        ASSERT_EQ(Store().TypeOf("k"), c.type);
        EXPECT_EQ(Stored("k"), c.stored);
        // The assigning key is already gone; forgetting its name lets readsBack create a new one
        // that takes its value from the store.
        ForgetKeys();
        EXPECT_TRUE(c.readsBack());
    }
}

TEST_F(CfgKeyTest, StoredTextThatDoesNotParse) {
    struct Case {
        const char* name;
        PrefType type;
        std::string stored;
        std::function<bool()> reads;  // a key "k" created over that entry
    };
    // Unreadable text in a single number gives 0, not the default, while a list skips the bad
    // pieces and keeps the rest. A number list made up of bad pieces is therefore empty, but a
    // blank one falls back to the default. In the overflow case 99999999999 does not fit an int
    // and is skipped, leaving {4, 5, -6}. The string list splits "a,,,b,," at the first double
    // comma it meets, so the third comma stays with the next piece: "a" and ",b".
    const Case cases[] = {
        {"BoolTwoIsFalse", PrefType::Int, "2", [] { return !BoolCfgKey("k", true).Val(); }},
        {"LongAbcIsZeroNotDefault", PrefType::String, "abc", [] { return LongCfgKey("k", 5).Val() == 0; }},
        {"LongWithFractionIsZero", PrefType::String, "1.5", [] { return LongCfgKey("k", 5).Val() == 0; }},
        {"DoubleAbcIsZeroNotDefault", PrefType::String, "abc", [] { return DoubleCfgKey("k", 5).Val() == 0; }},
        {"DoubleWithGrouping", PrefType::String, " 1,234.5 ", [] { return DoubleCfgKey("k", 5).Val() == 1234.5; }},
        {"IntListSkipsBadPieces", PrefType::String, "3,x,2",
         [] { return IntListCfgKey("k", {9}).Val() == IntList{3, 2}; }},
        {"IntListSpacesSignsAndOverflow", PrefType::String, " 4 , +5,-6,99999999999,,",
         [] { return IntListCfgKey("k", {9}).Val() == IntList{4, 5, -6}; }},
        {"IntListNothingParses", PrefType::String, "x,y", [] { return IntListCfgKey("k", {9}).Val().empty(); }},
        {"IntListBlankIsDefault", PrefType::String, " \t ", [] { return IntListCfgKey("k", {9}).Val() == IntList{9}; }},
        {"DoubleListSkipsBadPieces", PrefType::String, "1.5, x ,1E-05",
         [] { return DoubleListCfgKey("k", {9}).Val() == DoubleList{1.5, 1e-5}; }},
        {"DoubleListEmptyIsDefault", PrefType::String, "",
         [] { return DoubleListCfgKey("k", {9}).Val() == DoubleList{9}; }},
        {"StrListEmptyIsEmpty", PrefType::String, "", [] { return StrListCfgKey("k", {"x"}).Val().empty(); }},
        {"StrListSplitsLeftToRight", PrefType::String, "a,,,b,,",
         [] { return StrListCfgKey("k", {}).Val() == StrList{"a", ",b"}; }},
        // An entry of another type counts as absent.
        {"IntOverText", PrefType::String, "12", [] { return IntCfgKey("k", 3).Val() == 3; }},
        {"StringOverInt", PrefType::Int, "12", [] { return StringCfgKey("k", "d").Val() == "d"; }},
        {"IntListOverInt", PrefType::Int, "12", [] { return IntListCfgKey("k", {9}).Val() == IntList{9}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetKeys();
        // The table uses Int and String entries alone; a Float case added to it would be written
        // as text here.
        if (c.type == PrefType::Int) {
            Store().SetInt("k", std::stoi(c.stored));
        } else {
            Store().SetString("k", c.stored);
        }
        EXPECT_TRUE(c.reads());
    }
}

TEST_F(CfgKeyTest, AbsentEntriesGiveTheDefaultAndWriteNothing) {
    IntCfgKey i("i", 4);
    BoolCfgKey b("b", true);
    DoubleCfgKey d("d", 0.1 + 0.2);
    LongCfgKey l("l", -3);
    StrListCfgKey s("s", {"x", "y"});
    IntListCfgKey il("il", {1});
    EXPECT_EQ(i.Val(), 4);
    EXPECT_TRUE(b.Val());
    EXPECT_EQ(d.Val(), 0.3);  // the default is taken through the text form, as a reload would give
    EXPECT_EQ(l.Val(), -3);
    EXPECT_EQ(s.Val(), (StrList{"x", "y"}));
    EXPECT_EQ(il.Val(), IntList{1});
    // Reading a default does not store it. A name without an entry therefore follows whatever
    // default the code passes when the key is created.
    EXPECT_EQ(Store().PendingChanges(), 0u);
    EXPECT_FALSE(Store().HasKey("i"));
}

TEST_F(CfgKeyTest, EmptiedListsReadBackDifferently) {
    IntListCfgKey numbers("numbers", {9});
    numbers.SetVal({});
    StrListCfgKey names("names", {"default"});
    names.SetVal({});
    // The fallback "absent" tells an entry that exists but holds no text from one that is missing;
    // emptying a list must leave an entry.
    EXPECT_EQ(Store().GetString("numbers", "absent"), "");
    EXPECT_EQ(Store().GetString("names", "absent"), "");

    ForgetKeys();
    EXPECT_EQ(IntListCfgKey("numbers", {9}).Val(), IntList{9});  // empty text: the default again
    EXPECT_TRUE(StrListCfgKey("names", {"default"}).Val().empty());
}

TEST_F(CfgKeyTest, InPlaceListChangesReachTheStoreOnSave) {
    IntListCfgKey ids("ids", {});
    ids.SetVal({1, 2});
    // Changes the key's own list directly. The store is not informed, so it still holds "1,2"
    // until Save writes the list out again as "1,2,3".
    ids.MutableVal().push_back(3);
    EXPECT_EQ(Store().GetString("ids"), "1,2");
    ids.Save();
    EXPECT_EQ(Store().GetString("ids"), "1,2,3");
}

TEST_F(CfgKeyTest, ADuplicateNameLogsOnceAndSharesTheEntry) {
    // Has to exist before the keys, because the duplicate is reported while the second key is
    // being constructed.
    LogCapture capture;
    IntCfgKey first("Global_Dup", 1);
    first.SetVal(5);
    IntCfgKey second("Global_Dup", 2);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "CfgKey has existed Global_Dup!"), 1u);
    // One line in total also shows that creating the first key logged nothing.
    EXPECT_EQ(capture.Lines().size(), 1u);
    // The second key loads the 5 that the first one already wrote, so its own default of 2 is not
    // used.
    EXPECT_EQ(second.Val(), 5);
    EXPECT_EQ(CfgPublicData::mCfgKeys, std::vector<std::string>{"Global_Dup"});

    second.SetVal(6);  // the last write wins; the other key's memory is its own
    EXPECT_EQ(Store().GetInt("Global_Dup"), 6);
    EXPECT_EQ(first.Val(), 5);
}

TEST_F(CfgKeyTest, ClearDataDeletesTheEntryAndFreesTheName) {
    // The neighbours "a" and "c" show that clearing removes one name from the middle of the list
    // and keeps the order of the rest.
    IntCfgKey a("a", 0);
    IntCfgKey level("Fac_1_Hero_7_Level", 0);
    IntCfgKey c("c", 0);
    level.SetVal(3);
    EXPECT_EQ(CfgPublicData::mCfgKeys, (std::vector<std::string>{"a", "Fac_1_Hero_7_Level", "c"}));

    level.ClearData();
    EXPECT_FALSE(Store().HasKey("Fac_1_Hero_7_Level"));
    // Clearing affects the store and the name list, not the value held in memory, so this key
    // still answers 3.
    EXPECT_EQ(level.Val(), 3);
    EXPECT_EQ(CfgPublicData::mCfgKeys, (std::vector<std::string>{"a", "c"}));

    LogCapture capture;
    // The name is free again, so no error is logged. With the entry gone the new key starts from
    // its default 1, and its name goes to the end of the list.
    IntCfgKey again("Fac_1_Hero_7_Level", 1);
    EXPECT_EQ(capture.Lines().size(), 0u);
    EXPECT_EQ(again.Val(), 1);
    EXPECT_EQ(CfgPublicData::mCfgKeys.back(), "Fac_1_Hero_7_Level");
}

TEST_F(CfgKeyTest, EveryAssignmentWritesThenNotifies) {
    DoubleCfgKey coins("coins", 10);
    std::vector<std::string> log;
    coins.OnChange.Subscribe([&](const double& now, const double& before) {
        // The store already holds the new value, and the key shows it.
        log.push_back(
            fmt::format("change {} {} val {} stored {}", now, before, coins.Val(), Store().GetString("coins")));
    });
    // The variant without arguments is announced after OnChange, in the same assignment.
    coins.OnChange0.Subscribe([&] { log.push_back("change0"); });

    coins.SetVal(12.5);
    coins.SetVal(12.5);  // unchanged: still written and announced
    EXPECT_EQ(log, (std::vector<std::string>{"change 12.5 10 val 12.5 stored 12.5", "change0",
                                             "change 12.5 12.5 val 12.5 stored 12.5", "change0"}));
}

TEST_F(CfgKeyTest, AListenerThatAssignsAgainLeavesTheOthersTheirChange) {
    IntCfgKey value("value", 0);
    std::vector<std::string> log;
    // Assigning inside a notification starts a complete nested one. The check for 1 ends the
    // recursion, because the nested call arrives with 2.
    value.OnChange.Subscribe([&](const int& now, const int&) {
        if (now == 1) value.SetVal(2);
    });
    value.OnChange.Subscribe(
        [&](const int& now, const int& before) { log.push_back(fmt::format("{}<-{}", now, before)); });
    value.SetVal(1);
    // SetVal(1) calls the first listener, which sets 2; the nested round reaches the second
    // listener with 2 and 1 before the outer round reaches it with 1 and 0. The outer arguments
    // stay as they were although the key already holds 2, so the last notification a listener gets
    // need not carry the latest value.
    EXPECT_EQ(log, (std::vector<std::string>{"2<-1", "1<-0"}));
    EXPECT_EQ(value.Val(), 2);
    EXPECT_EQ(Store().GetInt("value"), 2);
}

TEST_F(CfgKeyTest, TransientKeysNotifyButNeverTouchTheStore) {
    // Built from a default alone, without a name to store it under. Save on such a key must have
    // no effect on the store.
    CfgKey<int> transient(3);
    IntCfgKey unnamed("", 4);
    int changes = 0;
    transient.OnChange0.Subscribe([&] { ++changes; });
    transient.SetVal(8);
    unnamed.SetVal(9);
    transient.Save();
    unnamed.ClearData();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(transient.Val(), 8);
    EXPECT_FALSE(transient.IsPersistent());
    EXPECT_FALSE(unnamed.IsPersistent());
    EXPECT_TRUE(CfgPublicData::mCfgKeys.empty());
    // Nothing is pending even after assignments, Save and ClearData, so none of them reached the
    // store.
    EXPECT_EQ(Store().PendingChanges(), 0u);
}

TEST_F(CfgKeyTest, ValuesComeBackAfterARestartThroughTheSaveFile) {
    TempDir dir;
    {
        std::unique_ptr<engine::PrefsStore> file = engine::PrefsStore::Open(dir.path(), nullptr);
        ASSERT_TRUE(file);
        // Keys reach the store through this global binding, so from here on they write to the
        // file-backed store instead of the fixture's.
        engine::PlayerPrefs::Bind(file.get());
        // These keys are temporaries that end with their statement; the values live on in the
        // store.
        DoubleCfgKey("Fac_1_Coin", 0).SetVal(0.1 + 0.2);
        LongCfgKey("Global_Long", 0).SetVal(1234567890123);
        BoolCfgKey("Global_Music", true).SetVal(false);
        StrListCfgKey("Global_Ids", {}).SetVal({"a", "b"});
        // The directory is the only link between the two stores, so the values must be written out
        // before the second one is opened.
        ASSERT_TRUE(file->Save());
        // Binding takes a raw pointer, and the file store is destroyed at the closing brace.
        // Switching back first keeps PlayerPrefs from pointing at it afterwards.
        engine::PlayerPrefs::Bind(mStore.get());
    }
    ForgetKeys();
    std::unique_ptr<engine::PrefsStore> file = engine::PrefsStore::Open(dir.path(), nullptr);
    ASSERT_TRUE(file);
    engine::PlayerPrefs::Bind(file.get());
    // The defaults differ from the saved values, so a lost entry would show up as 5 or true.
    EXPECT_EQ(DoubleCfgKey("Fac_1_Coin", 5).Val(), 0.3);
    EXPECT_EQ(LongCfgKey("Global_Long", 5).Val(), 1234567890123);
    EXPECT_FALSE(BoolCfgKey("Global_Music", true).Val());
    EXPECT_EQ(StrListCfgKey("Global_Ids", {}).Val(), (StrList{"a", "b"}));
    // Restores the fixture's store before the local one is destroyed at the end of the test.
    engine::PlayerPrefs::Bind(mStore.get());
}

} // namespace
