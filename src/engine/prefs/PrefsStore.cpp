#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/FileLock.h"
#include "engine/prefs/KeepAside.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kDatabaseName = "save.db";
constexpr const char* kLockName = "save.db.lock";
// A flush runs on the main thread, so waiting for a foreign program's lock stalls a frame;
// after this long the flush fails and is tried again at the next one.
constexpr int kBusyTimeoutMs = 500;

constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// SQLite may rewrite a foreign file's companions (it resets a -wal it cannot use) as soon as it
// opens it, so a file without the database header is turned away before SQLite sees it.
bool LooksLikeDatabase(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return true;  // absent or empty: SQLite makes it a fresh database
    std::ifstream in(file, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", sizeof header) == 0;
}

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

const char* StorageClassName(int storageClass) {
    switch (storageClass) {
    case SQLITE_INTEGER: return "INTEGER";
    case SQLITE_FLOAT: return "REAL";
    case SQLITE_TEXT: return "TEXT";
    case SQLITE_BLOB: return "BLOB";
    default: return "NULL";
    }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// One prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql, int& rc) { rc = sqlite3_prepare_v2(db, sql, -1, &mStatement, nullptr); }
    ~Statement() { sqlite3_finalize(mStatement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* Get() const { return mStatement; }

private:
    sqlite3_stmt* mStatement = nullptr;
};

} // namespace

PrefsStore::PrefsStore(std::filesystem::path path) : mPath(std::move(path)) {}

PrefsStore::~PrefsStore() { CloseDatabase(); }

std::unique_ptr<PrefsStore> PrefsStore::InMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore({})); }

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& saveDir, std::string* error) {
    auto fail = [error](std::string message) -> std::unique_ptr<PrefsStore> {
        if (error) *error = std::move(message);
        return nullptr;
    };

    std::error_code ec;
    std::filesystem::create_directories(saveDir, ec);
    if (ec || !std::filesystem::is_directory(saveDir, ec)) {
        return fail(fmt::format("The save folder {} cannot be created: {}.", saveDir.string(),
                                ec ? ec.message() : "a file of that name is in the way"));
    }

    bool alreadyHeld = false;
    std::string lockError;
    std::unique_ptr<FileLock> lock = FileLock::TryAcquire(saveDir / kLockName, &alreadyHeld, &lockError);
    if (!lock) {
        if (alreadyHeld) {
            return fail(fmt::format("The save folder {} is already used by another running instance of the game.",
                                    saveDir.string()));
        }
        return fail(fmt::format("The save folder {} cannot be locked: {}.", saveDir.string(), lockError));
    }

    std::unique_ptr<PrefsStore> store(new PrefsStore(saveDir / kDatabaseName));
    store->mLock = std::move(lock);
    std::string reason;
    bool busy = false;
    if (store->OpenDatabase(reason, busy)) return store;

    store->CloseDatabase();
    const std::string file = store->mPath.string();
    if (busy) return fail(fmt::format("The save file {} is locked by another program.", file));

    // A bad save must never stop the game: keep the file for whoever wants to look at it and
    // start over with an empty one.
    std::string moveError;
    const std::optional<std::filesystem::path> aside = KeepFileAside(store->mPath, moveError);
    if (!aside) {
        return fail(fmt::format("The save file {} cannot be read ({}) and cannot be kept aside: {}.", file, reason,
                                moveError));
    }
    Log::Error(fmt::format(
        "The save file {} cannot be read ({}); it was kept aside as {} and a fresh save was started.", file, reason,
        aside->string()));
    if (!store->OpenDatabase(reason, busy)) {
        store->CloseDatabase();
        return fail(fmt::format("A fresh save file {} cannot be created: {}.", file, reason));
    }
    return store;
}

bool PrefsStore::OpenDatabase(std::string& reason, bool& busy) {
    busy = false;
    mValues.clear();
    mDirty.clear();
    mClearAllPending = false;

    auto failed = [&](int rc) {
        reason = mDb ? sqlite3_errmsg(mDb) : sqlite3_errstr(rc);
        busy = IsBusy(rc);
        return false;
    };
    auto exec = [&](const char* sql) {
        const int rc = sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? true : failed(rc);
    };

    if (!LooksLikeDatabase(mPath)) {
        reason = "it is not a SQLite database";
        return false;
    }
    int rc = sqlite3_open_v2(mPath.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_extended_result_codes(mDb, 1);
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);

    // Look before changing anything, so a file that is kept aside is kept as it was found.
    bool isEmpty = false;
    if (!CheckSchema(isEmpty, reason)) {
        busy = IsBusy(sqlite3_extended_errcode(mDb));
        return false;
    }
    {
        Statement check(mDb, "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return failed(rc);
        rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) return failed(rc);
        const std::string verdict = ColumnText(check.Get(), 0);
        if (verdict != "ok") {
            reason = "it fails the integrity check: " + verdict;
            return false;
        }
    }
    {
        Statement journal(mDb, "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK) return failed(rc);
        rc = sqlite3_step(journal.Get());
        if (rc != SQLITE_ROW) return failed(rc);
        const std::string mode = ColumnText(journal.Get(), 0);
        if (mode != "wal") {
            Log::Warning(fmt::format("The save file {} cannot use write-ahead logging and uses the {} journal.",
                                     mPath.string(), mode));
        }
    }
    // FULL: a finished flush survives a power cut, not only a crash; flushes are rare.
    if (!exec("PRAGMA synchronous=FULL")) return false;
    if (isEmpty && !exec(kCreateTable)) return false;
    if (!LoadEntries(reason)) {
        busy = IsBusy(sqlite3_extended_errcode(mDb));
        return false;
    }

    if ((rc = sqlite3_prepare_v2(mDb, kUpsert, -1, &mUpsert, nullptr)) != SQLITE_OK) return failed(rc);
    if ((rc = sqlite3_prepare_v2(mDb, "DELETE FROM prefs WHERE key = ?1", -1, &mDelete, nullptr)) != SQLITE_OK) {
        return failed(rc);
    }
    if ((rc = sqlite3_prepare_v2(mDb, "DELETE FROM prefs", -1, &mDeleteAll, nullptr)) != SQLITE_OK) return failed(rc);
    return true;
}

// Accepts an empty database (made into a save file) or one holding exactly the prefs table.
bool PrefsStore::CheckSchema(bool& isEmpty, std::string& reason) {
    int rc = SQLITE_OK;
    int objects = 0;
    bool onlyPrefsTable = true;
    {
        Statement list(mDb, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", rc);
        if (rc != SQLITE_OK) {
            reason = sqlite3_errmsg(mDb);
            return false;
        }
        while ((rc = sqlite3_step(list.Get())) == SQLITE_ROW) {
            ++objects;
            if (ColumnText(list.Get(), 0) != "table" || ColumnText(list.Get(), 1) != "prefs") onlyPrefsTable = false;
        }
        if (rc != SQLITE_DONE) {
            reason = sqlite3_errmsg(mDb);
            return false;
        }
    }
    isEmpty = objects == 0;
    if (isEmpty) return true;
    if (objects != 1 || !onlyPrefsTable) {
        reason = "it holds other tables than prefs";
        return false;
    }

    struct Column {
        const char* name;
        const char* type;
        bool notNull;
        bool primaryKey;
    };
    constexpr Column kExpected[] = {
        {"key", "TEXT", false, true}, {"type", "INTEGER", true, false}, {"value", "", false, false}};
    Statement info(mDb, "PRAGMA table_info(prefs)", rc);
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(mDb);
        return false;
    }
    std::size_t index = 0;
    bool matches = true;
    while ((rc = sqlite3_step(info.Get())) == SQLITE_ROW) {
        if (index >= std::size(kExpected)) {
            matches = false;
            break;
        }
        const Column& expected = kExpected[index++];
        if (ColumnText(info.Get(), 1) != expected.name ||
            sqlite3_stricmp(ColumnText(info.Get(), 2).c_str(), expected.type) != 0 ||
            (sqlite3_column_int(info.Get(), 3) != 0) != expected.notNull ||
            (sqlite3_column_int(info.Get(), 5) != 0) != expected.primaryKey) {
            matches = false;
        }
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(mDb);
        return false;
    }
    if (!matches || index != std::size(kExpected)) {
        reason = "its prefs table has other columns";
        return false;
    }
    return true;
}

// Rows this version cannot read are left in the file, skipped with a warning each.
bool PrefsStore::LoadEntries(std::string& reason) {
    int rc = SQLITE_OK;
    Statement rows(mDb, "SELECT key, type, value FROM prefs", rc);
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(mDb);
        return false;
    }
    sqlite3_stmt* row = rows.Get();
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            Log::Warning(fmt::format("Skipped a save entry whose key is {}, not TEXT.",
                                     StorageClassName(sqlite3_column_type(row, 0))));
            continue;
        }
        std::string key = ColumnText(row, 0);
        const sqlite3_int64 typeCode = sqlite3_column_int64(row, 1);
        if (sqlite3_column_type(row, 1) != SQLITE_INTEGER || typeCode < 0 || typeCode > 2) {
            Log::Warning(fmt::format("Skipped the save entry \"{}\": unknown type code {}.", key, ColumnText(row, 1)));
            continue;
        }
        const auto type = static_cast<PrefType>(typeCode);
        const int storageClass = sqlite3_column_type(row, 2);
        constexpr int kNeeded[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT};
        if (storageClass != kNeeded[typeCode]) {
            Log::Warning(fmt::format("Skipped the save entry \"{}\": type {} needs a {} value, not {}.", key, typeCode,
                                     StorageClassName(kNeeded[typeCode]), StorageClassName(storageClass)));
            continue;
        }
        switch (type) {
        case PrefType::Int: {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value < INT_MIN || value > INT_MAX) {
                Log::Warning(
                    fmt::format("Skipped the save entry \"{}\": {} does not fit a 32-bit integer.", key, value));
                continue;
            }
            mValues.insert_or_assign(std::move(key), Value(static_cast<int>(value)));
            break;
        }
        case PrefType::Float:
            mValues.insert_or_assign(std::move(key), Value(static_cast<float>(sqlite3_column_double(row, 2))));
            break;
        case PrefType::String:
            mValues.insert_or_assign(std::move(key), Value(ColumnText(row, 2)));
            break;
        }
    }
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(mDb);
        return false;
    }
    return true;
}

void PrefsStore::CloseDatabase() {
    for (sqlite3_stmt** statement : {&mUpsert, &mDelete, &mDeleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (mDb) sqlite3_close_v2(mDb);
    mDb = nullptr;
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void PrefsStore::MarkDirty(const std::string& key) {
    // An already pending key costs one lookup and no allocation.
    if (mDirty.find(key) == mDirty.end()) mDirty.insert(key);
}

void PrefsStore::SetInt(const std::string& key, int value) {
    mValues.insert_or_assign(key, Value(value));
    MarkDirty(key);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    mValues.insert_or_assign(key, Value(value));
    MarkDirty(key);
}

void PrefsStore::SetString(const std::string& key, std::string_view value) {
    const auto it = mValues.find(key);
    if (it != mValues.end() && std::holds_alternative<std::string>(it->second)) {
        std::get<std::string>(it->second).assign(value);  // reuses the string's buffer
    } else if (it != mValues.end()) {
        it->second = std::string(value);
    } else {
        mValues.emplace(key, Value(std::string(value)));
    }
    MarkDirty(key);
}

bool PrefsStore::HasKey(const std::string& key) const { return mValues.find(key) != mValues.end(); }

std::optional<PrefType> PrefsStore::TypeOf(const std::string& key) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) return std::nullopt;
    return static_cast<PrefType>(it->second.index());
}

void PrefsStore::DeleteKey(const std::string& key) {
    // Recorded even when absent in memory: the file may hold a row that was skipped on load.
    mValues.erase(key);
    MarkDirty(key);
}

void PrefsStore::DeleteAll() {
    mValues.clear();
    mDirty.clear();
    mClearAllPending = true;
}

bool PrefsStore::Save() {
    if (PendingChanges() == 0) return true;
    if (mDb) {
        std::string reason;
        if (!WriteChanges(reason)) {
            Log::Error(fmt::format("The save file {} could not be written: {}.", mPath.string(), reason));
            return false;
        }
    }
    mDirty.clear();
    mClearAllPending = false;
    return true;
}

bool PrefsStore::WriteChanges(std::string& reason) {
    auto run = [&](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    };
    auto rollBack = [&] {
        reason = sqlite3_errmsg(mDb);
        if (!sqlite3_get_autocommit(mDb)) sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };

    // IMMEDIATE takes the write lock up front, so the transaction cannot fail half-way for a lock.
    if (sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return rollBack();
    if (mClearAllPending && !run(mDeleteAll)) return rollBack();
    for (const std::string& key : mDirty) {
        const auto it = mValues.find(key);
        if (it == mValues.end()) {
            sqlite3_bind_text(mDelete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (!run(mDelete)) return rollBack();
            continue;
        }
        sqlite3_bind_text(mUpsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(mUpsert, 2, static_cast<int>(it->second.index()));
        if (const int* i = std::get_if<int>(&it->second)) {
            sqlite3_bind_int(mUpsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&it->second)) {
            sqlite3_bind_double(mUpsert, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(it->second);
            sqlite3_bind_text(mUpsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (!run(mUpsert)) return rollBack();
    }
    if (sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return rollBack();
    return true;
}

namespace {
PrefsStore* gBoundStore = nullptr;
}

void PlayerPrefs::Bind(PrefsStore* store) { gBoundStore = store; }

PrefsStore& PlayerPrefs::Store() {
    if (gBoundStore) return *gBoundStore;
    // Never destroyed, so keys that outlive main() can still read it.
    static PrefsStore* const fallback = PrefsStore::InMemory().release();
    return *fallback;
}

bool PlayerPrefs::IsBound() { return gBoundStore != nullptr; }

} // namespace engine
