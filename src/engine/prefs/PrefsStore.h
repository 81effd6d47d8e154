#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class FileLock;

// Type codes of the save file's `type` column; the numbers are part of the file format.
enum class PrefType { Int = 0, Float = 1, String = 2 };

// The preferences store: the game's save file, one SQLite database <save folder>/save.db with the
// single table prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value).
//
// Every read and write works on the in-memory map only, so a write costs a map update (coin
// counters are written on every coin gain). Save() writes what changed since the last flush in
// one transaction, so the file always holds the state of one completed flush, also when the
// process is killed in the middle of one.
//
// Main thread only; nothing is locked.
class PrefsStore {
public:
    // Opens (creating if needed) <saveDir>/save.db, creating saveDir too, and loads every entry.
    // Returns null with one sentence in *error (when given), leaving every file as it is, when
    // the folder cannot be created, is already used by another running instance (the store
    // holds an exclusive lock on <saveDir>/save.db.lock for its whole life), or the save cannot
    // be opened for a reason of its surroundings: a full disk, an I/O error, missing
    // permissions, a read-only file, a lock held by another program, a -wal/-shm/-journal
    // companion that cannot be opened.
    // Only a damaged save is replaced: a file that is not a database, has another schema or
    // fails the integrity check is renamed to save.db.broken-YYYYMMDD-HHMMSS (local time; "-2",
    // "-3" … added when taken; its -wal/-shm/-journal files move along), every entry its table
    // still yields is carried into a fresh save, and one error names the kept-aside file with
    // how many entries were recovered and lost. A zero-byte file is a fresh save.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& saveDir, std::string* error);
    // A store with no file behind it: Save() succeeds and only forgets the pending changes.
    static std::unique_ptr<PrefsStore> InMemory();

    // Does not flush: the owner decides when to Save().
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // An entry of another type reads as absent, so the default comes back.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    // Replaces the entry whatever type it had.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string_view value);

    bool HasKey(const std::string& key) const;
    std::optional<PrefType> TypeOf(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every change since the last successful flush (deletes and DeleteAll included) in
    // one transaction, and waits until the device holds it, so it survives a power cut. True on
    // success, also when nothing changed. On failure an error is logged, the file keeps its
    // previous state and the changes stay pending for the next try.
    bool Save();
    // Write-behind: flushes pending changes once `kWriteBehindSeconds` of run time have passed
    // since the last flush, so a crash or kill costs at most that much progress. Called once a
    // frame with the frame's unscaled seconds. These flushes do not wait for the device: the
    // operating system holds the written file for a process that dies, and waiting costs the
    // frame about a millisecond. The next Save makes them durable with its own.
    void AdvanceWriteBehind(double seconds);
    static constexpr double kWriteBehindSeconds = 5.0;
    // Entries changed or deleted since the last flush, plus one for a pending DeleteAll.
    std::size_t PendingChanges() const { return mDirtyCount + (mClearAllPending ? 1 : 0); }
    // The database file; empty for an in-memory store.
    const std::filesystem::path& Path() const { return mPath; }

private:
    using Value = std::variant<int, float, std::string>;  // index == PrefType

    explicit PrefsStore(std::filesystem::path path);

    // Why a file could not be opened: the file itself is damaged, or its surroundings (disk,
    // permissions, locks) keep it from being used, which says nothing about its contents.
    enum class OpenResult { Ready, Damaged, Unavailable };
    struct Salvage {
        std::unordered_map<std::string, Value> entries;
        std::size_t lost = 0;
    };

    // Opens the file, checks it and loads the entries; a short reason when it is not Ready.
    OpenResult OpenDatabase(std::string& reason);
    OpenResult CheckCompanions(std::string& reason) const;
    OpenResult CheckSchema(bool& isEmpty, std::string& reason);
    OpenResult CheckIntegrity(std::string& reason);
    OpenResult LoadEntries(std::string& reason);
    // Every entry the open file's table still yields, read from the table itself (never an
    // index), stepping over pages that cannot be read.
    Salvage SalvageEntries() const;
    // The entry of a (key, type, value) row starting at column `first`; false, with a warning,
    // for a row this version cannot read.
    static bool DecodeRow(sqlite3_stmt* row, int first, std::string& key, Value& value);
    // The reason and result for a failed SQLite call.
    OpenResult Failed(int rc, std::string& reason) const;
    void CloseDatabase();
    // Save, or a write-behind flush when not `durable`.
    bool Flush(bool durable);
    bool WriteChanges(bool durable, std::string& reason);
    void MarkDirty(const std::string& key);

    std::filesystem::path mPath;
    std::unique_ptr<FileLock> mLock;
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mDeleteAll = nullptr;

    std::unordered_map<std::string, Value> mValues;
    // Every key set or deleted since the file was opened, true while that change is not written.
    // A flush only lowers the flags, so the keys a game changes all the time cost no allocation
    // after their first change.
    std::unordered_map<std::string, bool> mDirty;
    std::size_t mDirtyCount = 0;  // entries of mDirty that are true
    bool mClearAllPending = false;           // DeleteAll since the last flush
    double mSinceFlush = 0;                  // run seconds since the last flush or attempt
    bool mSynchronousFull = true;            // the connection's commits wait for the device
    bool mWriteAheadLog = false;             // the file's journal is a write-ahead log
};

// The process-wide store the game's persistent keys read and write. The runtime binds the save
// file at start; tests bind a store of their own in SetUp. The store is borrowed: whoever binds
// it unbinds it (Bind(nullptr)) before it dies.
class PlayerPrefs {
public:
    static void Bind(PrefsStore* store);
    // The bound store; with none bound, a process-lifetime in-memory store, so a key used
    // before start-up or in a tool never crashes.
    static PrefsStore& Store();
    // True while a store given to Bind() is in use (the fallback does not count).
    static bool IsBound();
};

} // namespace engine
