#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
    // Returns null with one sentence in *error (when given) if the folder cannot be created or
    // is already used by another running instance (the store holds an exclusive lock on
    // <saveDir>/save.db.lock for its whole life). A file that is not a database, has another
    // schema or cannot be read is renamed to save.db.broken-YYYYMMDD-HHMMSS (local time; "-2",
    // "-3" … added when taken; its -wal/-shm/-journal files move along), one error naming the
    // kept-aside file is logged, and a fresh store opens in its place.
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
    // one transaction. True on success, also when nothing changed. On failure an error is
    // logged, the file keeps its previous state and the changes stay pending for the next try.
    bool Save();
    // Entries changed or deleted since the last flush, plus one for a pending DeleteAll.
    std::size_t PendingChanges() const { return mDirty.size() + (mClearAllPending ? 1 : 0); }
    // The database file; empty for an in-memory store.
    const std::filesystem::path& Path() const { return mPath; }

private:
    using Value = std::variant<int, float, std::string>;  // index == PrefType

    explicit PrefsStore(std::filesystem::path path);

    // Opens the file, checks it and loads the entries. False with a short reason when the file
    // cannot be used; `busy` tells a lock held by another program from a broken file.
    bool OpenDatabase(std::string& reason, bool& busy);
    bool CheckSchema(bool& isEmpty, std::string& reason);
    bool LoadEntries(std::string& reason);
    void CloseDatabase();
    bool WriteChanges(std::string& reason);
    void MarkDirty(const std::string& key);

    std::filesystem::path mPath;
    std::unique_ptr<FileLock> mLock;
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mDeleteAll = nullptr;

    std::unordered_map<std::string, Value> mValues;
    std::unordered_set<std::string> mDirty;  // set or deleted since the last flush
    bool mClearAllPending = false;           // DeleteAll since the last flush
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
