/*
 * Drives the preferences store through its public calls, on a save.db in a temporary folder or in
 * memory, and checks the outcome by reopening the store or by reading the table with RawDatabase.
 * A folder admits one live store at a time, so a test that reopens first ends the earlier store,
 * with an inner scope or reset(). Tests of unusable files plant the file before the open, then
 * look at what was kept aside and what was logged. The last test covers the process-wide binding
 * of PlayerPrefs instead.
 */
#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/RawDatabase.h"
#include "engine/prefs/SaveFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;
using testutil::FileNames;
using testutil::KeptAsideFiles;
using testutil::ReadFile;
using testutil::WriteFile;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;
using engine::PrefType;

namespace {

// "save.db.broken-YYYYMMDD-HHMMSS" followed by exactly `suffix`.
bool IsKeptAsideName(const std::string& name, const std::string& suffix) {
    const std::string prefix = "save.db.broken-";
    // A 'd' stands for any digit; any other character must match itself.
    const std::string shape = "dddddddd-dddddd";
    // The exact length keeps the indexing below in range and tells names with different suffixes
    // apart: a plain name has 15 + 15 = 30 characters, one ending in "-2" has 32, so neither
    // passes for the other.
    if (name.size() != prefix.size() + shape.size() + suffix.size()) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = name[prefix.size() + i];
        // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
    }
    return name.compare(prefix.size() + shape.size(), suffix.size(), suffix) == 0;
}

// Each test gets its own fixture object and so its own mDir. The stderr switch is shared by the
// whole process, so TearDown has to turn it back on for other suites.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    // Uses EXPECT because ASSERT cannot return from a function with a result. On failure the
    // caller gets null, so it must check with ASSERT_TRUE before using the store.
    std::unique_ptr<PrefsStore> OpenStore() {
        std::string error;
        std::unique_ptr<PrefsStore> store = PrefsStore::Open(mDir.path(), &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    fs::path DbFile() const { return mDir.path() / "save.db"; }

    TempDir mDir;
};

TEST_F(PrefsStoreTest, EveryTypeSurvivesAReopen) {
    // The explicit length keeps the zero byte and the 'b' after it; built from the literal alone,
    // the string would end after "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->Path(), DbFile());
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetFloat("tenth", 0.1f);
        store->SetFloat("huge", -3.4e38f);
        store->SetString("empty", "");
        store->SetString("text", "héllo, \"world\"\n");
        store->SetString("nul", withNul);
        // Seven different keys were set, so seven entries wait for the save.
        EXPECT_EQ(store->PendingChanges(), 7u);
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(store->PendingChanges(), 0u);
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    // Exact comparison is right here: a float widened to SQLite's 8-byte real and narrowed again
    // gives the same float.
    EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store->GetFloat("huge"), -3.4e38f);
    // The default differs from the stored value, so an empty string that was saved cannot be
    // confused with a missing entry.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("text"), "héllo, \"world\"\n");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->TypeOf("min"), PrefType::Int);
    EXPECT_EQ(store->TypeOf("tenth"), PrefType::Float);
    EXPECT_EQ(store->TypeOf("empty"), PrefType::String);
    EXPECT_EQ(store->TypeOf("missing"), std::nullopt);
    // Loading entries from the file does not count as changing them.
    EXPECT_EQ(store->PendingChanges(), 0u);

    testutil::RawDatabase raw(DbFile());
    // WAL mode is recorded in the database file, so this separate connection sees what the store
    // chose.
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
    // Pins the file format: type codes 0, 1 and 2 for int, float and string, each with the
    // matching SQLite storage class. The rows come back in key order: max, tenth, text.
    EXPECT_EQ(raw.Query("SELECT type, typeof(value) FROM prefs WHERE key IN ('max', 'tenth', 'text') ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"0", "integer"}, {"1", "real"}, {"2", "text"}}));
}

TEST_F(PrefsStoreTest, SaveWritesOnlyTheChangedEntries) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("a", 3);  // one pending change per entry, however often it is set
    EXPECT_EQ(store->PendingChanges(), 2u);
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(store->Save());  // nothing pending is a success too

    // Another program changes "b" behind the store's back; a flush that rewrote every entry
    // would put 2 back.
    testutil::RawDatabase raw(DbFile());
    // Exec returns the error text, so comparing with "" asserts success.
    ASSERT_EQ(raw.Exec("UPDATE prefs SET value = 99 WHERE key = 'b'"), "");
    store->SetInt("a", 4);
    EXPECT_EQ(store->PendingChanges(), 1u);
    ASSERT_TRUE(store->Save());
    // "a" has the new value while "b" keeps the other program's 99, so the second flush touched
    // "a" alone.
    EXPECT_EQ(raw.Query("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"a", "4"}, {"b", "99"}}));
}

TEST_F(PrefsStoreTest, DeletesReachTheFile) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetString("c", "three");
        ASSERT_TRUE(store->Save());
        // The key was already saved, so the delete has to remove a row from the file and not just
        // the entry in memory.
        store->DeleteKey("a");
        EXPECT_FALSE(store->HasKey("a"));
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("b"));
        store->SetInt("c", 30);  // set again after DeleteAll, in the same flush, with another type
        store->SetInt("d", 4);
        // The pending keys are "b" (to delete), "c" (deleted, then set again, counted once) and
        // "d" (new), which makes 3.
        EXPECT_EQ(store->PendingChanges(), 3u);
        ASSERT_TRUE(store->Save());
    }
    testutil::RawDatabase raw(DbFile());
    // "c" was a string in the first session; type code 0 shows that its type was replaced along
    // with its value.
    EXPECT_EQ(raw.Query("SELECT key, type, value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"c", "0", "30"}, {"d", "0", "4"}}));
}

TEST_F(PrefsStoreTest, AnEntryOfAnotherTypeReadsAsAbsent) {
    auto store = PrefsStore::InMemory();
    store->SetInt("x", 5);
    EXPECT_TRUE(store->HasKey("x"));
    EXPECT_EQ(store->GetInt("x", 7), 5);
    // No conversion takes place: the int 5 is not read as 5.0f, the caller's default comes back.
    EXPECT_EQ(store->GetFloat("x", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("x", "default"), "default");

    // Each write below also makes the previous type unreadable, since a key holds one entry and
    // not one per type.
    store->SetString("x", "text");  // a write replaces the entry whatever its type
    EXPECT_EQ(store->TypeOf("x"), PrefType::String);
    EXPECT_EQ(store->GetInt("x", 7), 7);
    store->SetFloat("x", 1.5f);
    EXPECT_EQ(store->GetFloat("x"), 1.5f);
    EXPECT_EQ(store->GetString("x", "default"), "default");
}

TEST_F(PrefsStoreTest, InMemoryStoreSavesNothingAndForgetsThePending) {
    auto store = PrefsStore::InMemory();
    EXPECT_TRUE(store->Path().empty());
    store->SetInt("a", 1);
    store->DeleteAll();
    store->SetInt("b", 2);
    // "a" still counts after being set and deleted without a save in between, so the two pending
    // keys are "a" and "b".
    EXPECT_EQ(store->PendingChanges(), 2u);
    EXPECT_TRUE(store->Save());
    // With no file behind it, a save just clears the pending list; the entries themselves stay
    // readable.
    EXPECT_EQ(store->PendingChanges(), 0u);
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_FALSE(store->HasKey("a"));
}

// How a save file can be unusable; each is kept aside and replaced by a fresh one.
struct BrokenCase {
    // Becomes part of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Creates the unusable file at the given path, before any store has opened the folder.
    void (*make)(const fs::path& file);
};

void MakeRandomBytes(const fs::path& file) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    WriteFile(file, bytes);
}
// A valid SQLite database that has no prefs table at all.
void MakeOtherSchema(const fs::path& file) {
    testutil::RawDatabase raw(file);
    raw.Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1)");
}
// The table name is right but the type column is missing. The row "a" is there so that the test
// can tell an old entry leaking through from a fresh store.
void MakeOtherColumns(const fs::path& file) {
    testutil::RawDatabase raw(file);
    raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES('a', '1')");
}
// The prefs table is exactly right; the second table alone makes the file unusable.
void MakeExtraTable(const fs::path& file) {
    testutil::RawDatabase raw(file);
    raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value); CREATE TABLE extra(x)");
}
// Leaves a file whose start is still a proper database header, so the damage shows only further
// in.
void MakeTruncated(const fs::path& file) {
    {
        // The inner scope closes the connection, so the file has its final size before it is cut.
        testutil::RawDatabase raw(file);
        raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
        // One transaction around the inserts spares a separate commit for each of the 2000 rows.
        raw.Exec("BEGIN");
        for (int i = 0; i < 2000; ++i) {
            raw.Exec("INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 2, '" + std::string(100, 'v') + "')");
        }
        raw.Exec("COMMIT");
    }
    // The values alone take 2000 * 100 = 200,000 bytes, so halving the file cuts away pages that
    // are in use.
    fs::resize_file(file, fs::file_size(file) / 2);
}

// Takes the folder and OpenStore from the fixture and the kind of damage from the parameter.
class BrokenSaveFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSaveFileTest, IsKeptAsideAndAFreshStoreOpens) {
    GetParam().make(DbFile());
    // Read before the open, which moves the file away; the kept copy must match these bytes
    // exactly.
    const std::string original = ReadFile(DbFile());
    LogCapture capture;
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->HasKey("a"));
        store->SetInt("a", 7);
        EXPECT_TRUE(store->Save());
    }
    const std::vector<std::string> kept = KeptAsideFiles(mDir.path());
    // An assertion, since kept[0] is used right below.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(IsKeptAsideName(kept[0], "")) << kept[0];
    EXPECT_EQ(ReadFile(mDir.path() / kept[0]), original);
    ASSERT_EQ(capture.CountLevel(LogLevel::Error), 1u);
    // The one error has to name the full path of the kept file, so that a player can find it.
    EXPECT_NE(capture.Lines().back().message.find((mDir.path() / kept[0]).string()), std::string::npos)
        << capture.Lines().back().message;

    capture.Clear();
    auto reopened = OpenStore();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("a"), 7);
    // The replacement file must be accepted silently on the next open, otherwise each start would
    // set aside another file.
    EXPECT_EQ(capture.Lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenSaveFileTest,
                         ::testing::Values(BrokenCase{"RandomBytes", MakeRandomBytes},
                                           BrokenCase{"OtherSchema", MakeOtherSchema},
                                           BrokenCase{"OtherColumns", MakeOtherColumns},
                                           BrokenCase{"ExtraTable", MakeExtraTable},
                                           BrokenCase{"Truncated", MakeTruncated}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PrefsStoreTest, KeptAsideNameGetsANumberWhenTakenAndCompanionsMoveAlong) {
    MakeRandomBytes(DbFile());
    WriteFile(mDir.path() / "save.db-wal", "old wal");
    // Take the plain name for every second the open below may fall in.
    const std::time_t now = std::time(nullptr);
    // Covers ten seconds, now to now + 9, because the clock may tick between here and the open.
    for (std::time_t t = now; t < now + 10; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        WriteFile(mDir.path() / (std::string("save.db.broken-") + stamp), "taken");
    }
    LogCapture capture;
    auto store = OpenStore();
    ASSERT_TRUE(store);

    std::vector<std::string> numbered;
    for (const std::string& name : KeptAsideFiles(mDir.path())) {
        // The list also holds the planted names and the "-2-wal" companion; the exact length check
        // leaves just the main file.
        if (IsKeptAsideName(name, "-2")) numbered.push_back(name);
    }
    ASSERT_EQ(numbered.size(), 1u) << ::testing::PrintToString(FileNames(mDir.path()));
    // The companion takes the complete new name plus its own ending, "-2-wal", so the pair stays
    // together.
    EXPECT_EQ(ReadFile(mDir.path() / (numbered[0] + "-wal")), "old wal");
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1u);
}

TEST_F(PrefsStoreTest, RowsItCannotReadAreSkippedWithAWarning) {
    {
        testutil::RawDatabase raw(DbFile());
        // Two rows are good and six are not. The value column has no declared type, so SQLite
        // stores each value as given, and it allows NULL in a text primary key. 9999999999 is
        // above INT_MAX, 2147483647.
        ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                           "INSERT INTO prefs VALUES('good', 0, 5), ('unknownType', 7, 1), ('intAsText', 0, 'five'),"
                           "('floatAsInt', 1, 3), ('textAsBlob', 2, x'00'), ('tooBig', 0, 9999999999),"
                           "(NULL, 0, 1), ('fine', 2, 'ok')"),
                  "");
    }
    LogCapture capture;
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("good"), 5);
    EXPECT_EQ(store->GetString("fine"), "ok");
    for (const char* key : {"unknownType", "intAsText", "floatAsInt", "textAsBlob", "tooBig"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
    // The five keys checked above and the row with the NULL key give one warning each.
    EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 6u);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0u);
    EXPECT_EQ(capture.Count("Skipped the save entry \"unknownType\": unknown type code 7."), 1u);
    // Bad rows do not condemn the file: it stays in place and its good rows are used.
    EXPECT_TRUE(KeptAsideFiles(mDir.path()).empty());

    // A skipped row is still replaced by a write of its key.
    store->SetInt("intAsText", 5);
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("intAsText"), 5);
}

TEST_F(PrefsStoreTest, ASecondOpenOfALiveFolderFails) {
    auto first = OpenStore();
    ASSERT_TRUE(first);
    std::string error;
    EXPECT_EQ(PrefsStore::Open(mDir.path(), &error), nullptr);
    EXPECT_EQ(error, "The save folder " + mDir.path().string() +
                         " is already used by another running instance of the game.");
    // The error text is optional; a refused open must cope with a null pointer for it.
    EXPECT_EQ(PrefsStore::Open(mDir.path(), nullptr), nullptr);

    // The refused opens must leave the first store working, and destroying it must free the
    // folder.
    first->SetInt("a", 1);
    EXPECT_TRUE(first->Save());
    first.reset();
    auto again = OpenStore();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetInt("a"), 1);
}

TEST_F(PrefsStoreTest, CreatesTheFolderAndFailsWhenItCannot) {
    // Neither "a" nor "b" exists yet, so the open has to create both levels.
    auto nested = PrefsStore::Open(mDir.path() / "a" / "b", nullptr);
    ASSERT_TRUE(nested);
    EXPECT_TRUE(fs::exists(mDir.path() / "a" / "b" / "save.db"));

    // A regular file in the place of a parent folder makes creating "save" below it impossible.
    WriteFile(mDir.path() / "blocker", "a file, not a folder");
    std::string error;
    EXPECT_EQ(PrefsStore::Open(mDir.path() / "blocker" / "save", &error), nullptr);
    // rfind from position 0 tests for a prefix; what follows it is not checked.
    EXPECT_EQ(error.rfind("The save folder " + (mDir.path() / "blocker" / "save").string() + " cannot be created", 0),
              0u)
        << error;
}

TEST_F(PrefsStoreTest, AFailedSaveKeepsItsChangesForTheNextTry) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());

    testutil::RawDatabase raw(DbFile());
    // Removing the table through a second connection makes the store's next write fail while the
    // store stays open.
    ASSERT_EQ(raw.Exec("DROP TABLE prefs"), "");
    store->SetInt("b", 2);
    store->DeleteKey("a");
    LogCapture capture;
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1u);
    EXPECT_EQ(capture.CountContaining("could not be written"), 1u);
    // The set of "b" and the delete of "a" are both still pending.
    EXPECT_EQ(store->PendingChanges(), 2u);

    // Puts the table back with the old row "a", so the repeated save has something to delete as
    // well as something to add.
    ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                       "INSERT INTO prefs VALUES('a', 0, 1)"),
              "");
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->PendingChanges(), 0u);
    EXPECT_EQ(raw.Query("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"b", "2"}}));
}

TEST(PlayerPrefsTest, FallsBackToAnInMemoryStoreWhenNothingIsBound) {
    engine::PlayerPrefs::Bind(nullptr);
    EXPECT_FALSE(engine::PlayerPrefs::IsBound());
    // Store() returns a reference even with nothing bound, and the same object on each call, so
    // values set through it last.
    PrefsStore& fallback = engine::PlayerPrefs::Store();
    fallback.SetInt("x", 1);
    EXPECT_EQ(&engine::PlayerPrefs::Store(), &fallback);

    auto mine = PrefsStore::InMemory();
    engine::PlayerPrefs::Bind(mine.get());
    EXPECT_TRUE(engine::PlayerPrefs::IsBound());
    EXPECT_EQ(&engine::PlayerPrefs::Store(), mine.get());
    EXPECT_FALSE(engine::PlayerPrefs::Store().HasKey("x"));

    // The binding does not own the store, so it is cleared before `mine` is destroyed at the end
    // of the test.
    engine::PlayerPrefs::Bind(nullptr);
    EXPECT_EQ(&engine::PlayerPrefs::Store(), &fallback);
    // The fallback outlives this test; emptying it keeps "x" from showing up in later ones.
    fallback.DeleteAll();
}

} // namespace
