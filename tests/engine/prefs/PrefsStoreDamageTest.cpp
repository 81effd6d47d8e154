// A save is replaced only when it is damaged, and then loses only what cannot be read; a save
// its surroundings keep from being used (full disk, failing drive, odd companions) stays put.

#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/FaultyVfs.h"
#include "engine/prefs/RawDatabase.h"
#include "engine/prefs/SaveFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;
using testutil::FaultyVfs;
using testutil::FileNames;
using testutil::KeptAsideFiles;
using testutil::ReadFile;
using testutil::WriteFile;

namespace {

class PrefsStoreDamageTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    fs::path DbFile() const { return mDir.path() / "save.db"; }

    // A healthy save in write-ahead-log mode holding a = 7 and b = "kept".
    void MakeHealthySave() {
        std::string error;
        auto store = PrefsStore::Open(mDir.path(), &error);
        ASSERT_TRUE(store) << error;
        store->SetInt("a", 7);
        store->SetString("b", "kept");
        ASSERT_TRUE(store->Save());
    }

    // Every file of the folder as its size and a hash of its bytes (folders as "<dir>"); left
    // out are the lock file and the empty -wal/-shm files SQLite makes and removes by itself.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : FileNames(mDir.path())) {
            const fs::path file = mDir.path() / name;
            if (name == "save.db.lock") continue;
            if (fs::is_directory(file)) {
                files[name] = "<dir>";
                continue;
            }
            const std::string bytes = ReadFile(file);
            const bool companion = name == "save.db-wal" || name == "save.db-shm";
            if (companion && bytes.empty()) continue;
            files[name] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
        }
        return files;
    }

    TempDir mDir;
};

// How the surroundings of a healthy save can keep it from being opened.
struct Surrounding {
    const char* name;
    void (*make)(const fs::path& dir, testutil::Faults& faults);
    const char* cause;  // in the error line
};

const Surrounding kSurroundings[] = {
    // A full disk cannot hold the write-ahead log's index file.
    {"FullDiskForTheLogIndex", [](const fs::path&, testutil::Faults& f) { f.shmError = SQLITE_IOERR_SHMSIZE; },
     "disk I/O error"},
    {"FailingReads", [](const fs::path&, testutil::Faults& f) { f.readError = SQLITE_IOERR_READ; }, "disk I/O error"},
    {"FullDisk",
     [](const fs::path&, testutil::Faults& f) {
         f.writeError = SQLITE_FULL;
         f.shmError = SQLITE_FULL;
     },
     "full"},
    {"WalIsAFolder", [](const fs::path& dir, testutil::Faults&) { fs::create_directory(dir / "save.db-wal"); },
     "save.db-wal is not a regular file"},
    {"ShmIsAFolder", [](const fs::path& dir, testutil::Faults&) { fs::create_directory(dir / "save.db-shm"); },
     "save.db-shm is not a regular file"},
};

class SurroundingTest : public PrefsStoreDamageTest, public ::testing::WithParamInterface<Surrounding> {};

TEST_P(SurroundingTest, LeavesAHealthySaveWhereItIsAndSaysWhy) {
    MakeHealthySave();
    const std::map<std::string, std::string> before = Snapshot();
    std::string error;
    {
        FaultyVfs vfs;
        GetParam().make(mDir.path(), vfs.faults);
        const std::map<std::string, std::string> prepared = Snapshot();
        LogCapture capture;
        EXPECT_EQ(PrefsStore::Open(mDir.path(), &error), nullptr);
        EXPECT_EQ(Snapshot(), prepared) << "nothing is renamed, removed or written";
        EXPECT_EQ(capture.Lines().size(), 0u) << "the caller reports the one line";
    }
    EXPECT_NE(error.find(GetParam().cause), std::string::npos) << error;
    EXPECT_NE(error.find("save folder " + mDir.path().string()), std::string::npos) << error;
    EXPECT_TRUE(KeptAsideFiles(mDir.path()).empty());

    // Mended, the same save opens with its progress.
    for (const char* companion : {"save.db-wal", "save.db-shm"}) {
        if (fs::is_directory(mDir.path() / companion)) fs::remove(mDir.path() / companion);
    }
    EXPECT_EQ(Snapshot(), before);
    auto store = PrefsStore::Open(mDir.path(), &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetInt("a"), 7);
    EXPECT_EQ(store->GetString("b"), "kept");
}

INSTANTIATE_TEST_SUITE_P(Cases, SurroundingTest, ::testing::ValuesIn(kSurroundings),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PrefsStoreDamageTest, ASaveFileThatIsAFolderIsLeftAlone) {
    fs::create_directory(DbFile());
    std::string error;
    EXPECT_EQ(PrefsStore::Open(mDir.path(), &error), nullptr);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(DbFile()));
    EXPECT_TRUE(KeptAsideFiles(mDir.path()).empty());
}

// A damaged save whose fresh replacement cannot be written (the disk is full too) goes back
// where it was, so the next start can try again.
TEST_F(PrefsStoreDamageTest, ADamagedSaveStaysWhenNoFreshOneCanBeWritten) {
    WriteFile(DbFile(), std::string(4096, 'x'));
    std::string error;
    {
        FaultyVfs vfs;
        vfs.faults.writeError = SQLITE_FULL;
        EXPECT_EQ(PrefsStore::Open(mDir.path(), &error), nullptr);
    }
    EXPECT_NE(error.find("a fresh save cannot be created"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(DbFile()), std::string(4096, 'x'));
    EXPECT_EQ(FileNames(mDir.path()), (std::vector<std::string>{"save.db", "save.db.lock"}));
}

TEST_F(PrefsStoreDamageTest, AZeroByteSaveIsAFreshSave) {
    WriteFile(DbFile(), "");
    LogCapture capture;
    {
        auto store = PrefsStore::Open(mDir.path(), nullptr);
        ASSERT_TRUE(store);
        store->SetInt("a", 1);
        EXPECT_TRUE(store->Save());
    }
    EXPECT_EQ(capture.Lines().size(), 0u);
    EXPECT_TRUE(KeptAsideFiles(mDir.path()).empty());
    EXPECT_EQ(PrefsStore::Open(mDir.path(), nullptr)->GetInt("a"), 1);
}

// The key index points a at b's row and b at a's: the rows are fine, the index is not. The
// quick check passes such a file; a write of a would then land in b's row.
void MakeCrossedIndex(const fs::path& file) {
    {
        testutil::RawDatabase raw(file);
        ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                           "INSERT INTO prefs VALUES('a', 0, 1), ('b', 0, 2);"
                           "CREATE TABLE donor(key TEXT PRIMARY KEY); INSERT INTO donor VALUES('b'), ('a');"),
                  "");
        const auto roots = raw.Query(
            "SELECT rootpage FROM sqlite_master WHERE name IN ('sqlite_autoindex_prefs_1', 'sqlite_autoindex_donor_1') "
            "ORDER BY name");
        ASSERT_EQ(roots.size(), 2u);
        ASSERT_EQ(raw.Exec(fmt::format("PRAGMA writable_schema=ON;"
                                       "UPDATE sqlite_master SET rootpage = CASE name "
                                       "WHEN 'sqlite_autoindex_donor_1' THEN {} ELSE {} END "
                                       "WHERE name IN ('sqlite_autoindex_prefs_1', 'sqlite_autoindex_donor_1');"
                                       "PRAGMA writable_schema=OFF;",
                                       roots[1][0], roots[0][0])),
                  "");
    }
    testutil::RawDatabase raw(file);
    ASSERT_EQ(raw.Exec("DROP TABLE donor"), "");
    ASSERT_EQ(raw.Query("PRAGMA quick_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
}

TEST_F(PrefsStoreDamageTest, IndexDamageIsFoundAndEveryRowCarriedOver) {
    MakeCrossedIndex(DbFile());
    const std::string original = ReadFile(DbFile());
    LogCapture capture;
    {
        auto store = PrefsStore::Open(mDir.path(), nullptr);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_EQ(store->GetInt("b"), 2);
        store->SetInt("a", 10);
        ASSERT_TRUE(store->Save());
    }
    ASSERT_EQ(capture.CountLevel(LogLevel::Error), 1u);
    EXPECT_NE(capture.Lines().back().message.find("fails the integrity check"), std::string::npos);
    EXPECT_NE(capture.Lines().back().message.find("2 entries recovered and 0 lost"), std::string::npos)
        << capture.Lines().back().message;
    const std::vector<std::string> kept = KeptAsideFiles(mDir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(mDir.path() / kept[0]), original);

    auto reopened = PrefsStore::Open(mDir.path(), nullptr);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("a"), 10);
    EXPECT_EQ(reopened->GetInt("b"), 2);
}

// One table page in the middle of a long save is overwritten: the rows before and after it
// are carried over, and the keys only the index still names are counted as lost.
TEST_F(PrefsStoreDamageTest, RowsAroundAnUnreadablePageAreCarriedOver) {
    constexpr int kRows = 2000;
    {
        testutil::RawDatabase raw(DbFile());
        ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value); BEGIN"), "");
        for (int i = 0; i < kRows; ++i) {
            ASSERT_EQ(raw.Exec(fmt::format("INSERT INTO prefs VALUES('key{0:05}', 2, 'value{0:05}-{1}')", i,
                                           std::string(60, 'v'))),
                      "");
        }
        ASSERT_EQ(raw.Exec("COMMIT"), "");
    }
    std::string bytes = ReadFile(DbFile());
    const std::size_t marker = bytes.find("value01000-");
    ASSERT_NE(marker, std::string::npos);
    const std::size_t pageStart = marker / 4096 * 4096;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(pageStart),
              bytes.begin() + static_cast<std::ptrdiff_t>(pageStart + 4096), '\xff');
    WriteFile(DbFile(), bytes);

    LogCapture capture;
    auto store = PrefsStore::Open(mDir.path(), nullptr);
    ASSERT_TRUE(store);
    int recovered = 0;
    for (int i = 0; i < kRows; ++i) {
        if (store->HasKey(fmt::format("key{:05}", i))) ++recovered;
    }
    EXPECT_FALSE(store->HasKey("key01000"));
    EXPECT_TRUE(store->HasKey("key00000"));
    EXPECT_TRUE(store->HasKey("key01999"));
    EXPECT_GT(recovered, kRows - 100);
    ASSERT_EQ(capture.CountLevel(LogLevel::Error), 1u);
    EXPECT_NE(capture.Lines().back().message.find(fmt::format("{} entries recovered and {} lost", recovered,
                                                              kRows - recovered)),
              std::string::npos)
        << capture.Lines().back().message;
}

// Changes reach the disk a few seconds after they are made, without waiting for the game's flush.
TEST_F(PrefsStoreDamageTest, ChangesAreWrittenBehindAfterAFewSeconds) {
    auto store = PrefsStore::Open(mDir.path(), nullptr);
    ASSERT_TRUE(store);
    testutil::RawDatabase raw(DbFile());
    auto stored = [&] { return raw.Query("SELECT value FROM prefs WHERE key = 'coins'"); };

    store->SetInt("coins", 5);
    store->AdvanceWriteBehind(PrefsStore::kWriteBehindSeconds * 0.9);
    EXPECT_TRUE(stored().empty());
    store->AdvanceWriteBehind(PrefsStore::kWriteBehindSeconds * 0.2);
    EXPECT_EQ(stored(), (std::vector<std::vector<std::string>>{{"5"}}));
    EXPECT_EQ(store->PendingChanges(), 0u);

    // An explicit flush starts the interval again.
    store->AdvanceWriteBehind(PrefsStore::kWriteBehindSeconds * 0.9);
    store->SetInt("coins", 6);
    ASSERT_TRUE(store->Save());
    store->SetInt("coins", 7);
    store->AdvanceWriteBehind(PrefsStore::kWriteBehindSeconds * 0.9);
    EXPECT_EQ(stored(), (std::vector<std::vector<std::string>>{{"6"}}));
}

// synchronous=FULL: a completed flush is on the disk, not only in the operating system's cache.
TEST_F(PrefsStoreDamageTest, EveryFlushReachesTheDisk) {
    FaultyVfs vfs;
    auto store = PrefsStore::Open(mDir.path(), nullptr);
    ASSERT_TRUE(store);
    for (int flush = 0; flush < 3; ++flush) {
        vfs.faults.syncs = 0;
        store->SetInt("a", flush);
        ASSERT_TRUE(store->Save());
        EXPECT_GE(vfs.faults.syncs, 1) << "flush " << flush;
    }
}

} // namespace
