#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/FileLock.h"
#include "engine/prefs/KeepAside.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kDatabaseName = "save.db";
constexpr const char* kLockName = "save.db.lock";
// A flush runs on the main thread, so waiting for a foreign program's lock stalls a frame;
// after this long the flush fails and is tried again at the next one.
constexpr int kBusyTimeoutMs = 500;
// Bounds the search for readable rows past damaged pages of a save being salvaged: single
// steps first (rowids are mostly dense), then doubling strides, at most this many seeks.
constexpr int kSalvageSingleSteps = 64;
constexpr int kMaxSalvageProbes = 4096;

constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

enum class HeaderKind { Fresh, Database, Foreign, Unreadable };

// SQLite may rewrite a foreign file's companions (it resets a -wal it cannot use) as soon as it
// opens it, so a file without the database header is turned away before SQLite sees it. A file
// that cannot be read at all says nothing about its contents and is Unreadable, with `why`.
HeaderKind ReadHeaderKind(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return HeaderKind::Fresh;
    if (ec) {
        why = ec.message();
        return HeaderKind::Unreadable;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        why = "it is not a regular file";
        return HeaderKind::Unreadable;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return HeaderKind::Unreadable;
    }
    char header[16] = {};
    std::size_t got = 0;
    while (got < sizeof header) {
        const ssize_t n = ::read(fd, header + got, sizeof header - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return HeaderKind::Unreadable;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got == 0) return HeaderKind::Fresh;  // killed between create and first write
    if (got < sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0) {
        return HeaderKind::Foreign;
    }
    return HeaderKind::Database;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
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
    const std::string file = store->mPath.string();
    // A save the surroundings keep from being used may be perfectly healthy: touch nothing, so
    // the next start, with space freed or permissions mended, finds it as it was.
    auto unavailable = [&](const std::string& why) {
        return fail(fmt::format("The save file {} cannot be opened ({}); nothing was changed in the save folder {}, "
                                "the game stops until the cause is mended.",
                                file, why, saveDir.string()));
    };

    std::string reason;
    OpenResult result = store->OpenDatabase(reason);
    if (result == OpenResult::Ready) return store;
    if (result == OpenResult::Unavailable) {
        store->CloseDatabase();
        return unavailable(reason);
    }

    // A damaged save must never stop the game: keep the file for whoever wants to look at it,
    // carry over what can still be read, and go on with a fresh file.
    Salvage salvage = store->SalvageEntries();
    store->CloseDatabase();
    std::string moveError;
    const std::optional<std::filesystem::path> aside = KeepFileAside(store->mPath, moveError);
    if (!aside) {
        return fail(fmt::format("The save file {} is damaged ({}) and cannot be kept aside: {}.", file, reason,
                                moveError));
    }
    const std::string damage = reason;
    result = store->OpenDatabase(reason);
    if (result == OpenResult::Ready) {
        for (auto& [key, value] : salvage.entries) {
            store->mValues.insert_or_assign(key, std::move(value));
            store->MarkDirty(key);
        }
        if (store->Save()) {
            Log::Error(fmt::format("The save file {} is damaged ({}); it was kept aside as {} and a fresh save was "
                                   "started with {} entries recovered and {} lost.",
                                   file, damage, aside->string(), store->mValues.size(), salvage.lost));
            return store;
        }
        reason = "the recovered entries cannot be written";
    }
    store->CloseDatabase();
    // Without a fresh file the damaged one is still the best there is: put it back for the next start.
    std::string putBackError;
    if (!PutFileBack(*aside, store->mPath, putBackError)) {
        return fail(fmt::format("A fresh save file {} cannot be created ({}) and the damaged one stays at {}: {}.",
                                file, reason, aside->string(), putBackError));
    }
    return unavailable("a fresh save cannot be created: " + reason);
}

PrefsStore::OpenResult PrefsStore::Failed(int rc, std::string& reason) const {
    reason = mDb ? sqlite3_errmsg(mDb) : sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenResult::Damaged : OpenResult::Unavailable;
}

// A companion SQLite cannot open fails the open with a bare I/O error, which would read as a
// damaged save; naming it here keeps the save where it is.
PrefsStore::OpenResult PrefsStore::CheckCompanions(std::string& reason) const {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path companion = WithSuffix(mPath, suffix);
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(companion, ec);
        if (status.type() == std::filesystem::file_type::not_found) continue;
        if (ec) {
            reason = fmt::format("{}: {}", companion.filename().string(), ec.message());
            return OpenResult::Unavailable;
        }
        if (status.type() != std::filesystem::file_type::regular) {
            reason = fmt::format("{} is not a regular file", companion.filename().string());
            return OpenResult::Unavailable;
        }
        if (::access(companion.c_str(), R_OK | W_OK) != 0) {
            reason = fmt::format("{}: {}", companion.filename().string(), std::strerror(errno));
            return OpenResult::Unavailable;
        }
    }
    return OpenResult::Ready;
}

PrefsStore::OpenResult PrefsStore::OpenDatabase(std::string& reason) {
    mValues.clear();
    mDirty.clear();
    mDirtyCount = 0;
    mClearAllPending = false;
    mSinceFlush = 0;

    auto exec = [&](const char* sql) {
        const int rc = sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? OpenResult::Ready : Failed(rc, reason);
    };

    switch (ReadHeaderKind(mPath, reason)) {
    case HeaderKind::Unreadable: return OpenResult::Unavailable;
    case HeaderKind::Foreign: reason = "it is not a SQLite database"; return OpenResult::Damaged;
    case HeaderKind::Fresh:
    case HeaderKind::Database: break;
    }
    if (OpenResult companions = CheckCompanions(reason); companions != OpenResult::Ready) return companions;
    int rc = sqlite3_open_v2(mPath.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failed(rc, reason);
    sqlite3_extended_result_codes(mDb, 1);
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
    if (sqlite3_db_readonly(mDb, "main") == 1) {
        reason = "it is read-only";
        return OpenResult::Unavailable;
    }

    // Look before changing anything, so a file that is kept aside is kept as it was found.
    bool isEmpty = false;
    if (OpenResult schema = CheckSchema(isEmpty, reason); schema != OpenResult::Ready) return schema;
    if (OpenResult integrity = CheckIntegrity(reason); integrity != OpenResult::Ready) return integrity;
    {
        Statement journal(mDb, "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK) return Failed(rc, reason);
        rc = sqlite3_step(journal.Get());
        if (rc != SQLITE_ROW) return Failed(rc, reason);
        const std::string mode = ColumnText(journal.Get(), 0);
        mWriteAheadLog = mode == "wal";
        if (!mWriteAheadLog) {
            Log::Warning(fmt::format("The save file {} cannot use write-ahead logging and uses the {} journal.",
                                     mPath.string(), mode));
        }
    }
    // FULL: a finished Save survives a power cut, not only a crash; write-behind flushes lower it
    // for their own commits (WriteChanges).
    if (OpenResult r = exec("PRAGMA synchronous=FULL"); r != OpenResult::Ready) return r;
    mSynchronousFull = true;
    if (isEmpty) {
        if (OpenResult r = exec(kCreateTable); r != OpenResult::Ready) return r;
    }
    if (OpenResult loaded = LoadEntries(reason); loaded != OpenResult::Ready) return loaded;

    if ((rc = sqlite3_prepare_v2(mDb, kUpsert, -1, &mUpsert, nullptr)) != SQLITE_OK) return Failed(rc, reason);
    if ((rc = sqlite3_prepare_v2(mDb, "DELETE FROM prefs WHERE key = ?1", -1, &mDelete, nullptr)) != SQLITE_OK) {
        return Failed(rc, reason);
    }
    if ((rc = sqlite3_prepare_v2(mDb, "DELETE FROM prefs", -1, &mDeleteAll, nullptr)) != SQLITE_OK) {
        return Failed(rc, reason);
    }
    return OpenResult::Ready;
}

// Accepts an empty database (made into a save file) or one holding exactly the prefs table.
PrefsStore::OpenResult PrefsStore::CheckSchema(bool& isEmpty, std::string& reason) {
    int rc = SQLITE_OK;
    int objects = 0;
    bool onlyPrefsTable = true;
    {
        Statement list(mDb, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", rc);
        if (rc != SQLITE_OK) return Failed(rc, reason);
        while ((rc = sqlite3_step(list.Get())) == SQLITE_ROW) {
            ++objects;
            if (ColumnText(list.Get(), 0) != "table" || ColumnText(list.Get(), 1) != "prefs") onlyPrefsTable = false;
        }
        if (rc != SQLITE_DONE) return Failed(rc, reason);
    }
    isEmpty = objects == 0;
    if (isEmpty) return OpenResult::Ready;
    if (objects != 1 || !onlyPrefsTable) {
        reason = "it holds other tables than prefs";
        return OpenResult::Damaged;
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
    if (rc != SQLITE_OK) return Failed(rc, reason);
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
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Failed(rc, reason);
    if (!matches || index != std::size(kExpected)) {
        reason = "its prefs table has other columns";
        return OpenResult::Damaged;
    }
    return OpenResult::Ready;
}

// The full check, not the quick one: only it compares the key index with the table, and a key
// whose index entry is missing would be written to a row the next load never reads back.
PrefsStore::OpenResult PrefsStore::CheckIntegrity(std::string& reason) {
    int rc = SQLITE_OK;
    Statement check(mDb, "PRAGMA integrity_check(1)", rc);
    if (rc != SQLITE_OK) return Failed(rc, reason);
    rc = sqlite3_step(check.Get());
    if (rc != SQLITE_ROW) return Failed(rc, reason);
    const std::string verdict = ColumnText(check.Get(), 0);
    if (verdict != "ok") {
        reason = "it fails the integrity check: " + verdict;
        return OpenResult::Damaged;
    }
    return OpenResult::Ready;
}

bool PrefsStore::DecodeRow(sqlite3_stmt* row, int first, std::string& key, Value& value) {
    if (sqlite3_column_type(row, first) != SQLITE_TEXT) {
        Log::Warning(fmt::format("Skipped a save entry whose key is {}, not TEXT.",
                                 StorageClassName(sqlite3_column_type(row, first))));
        return false;
    }
    key = ColumnText(row, first);
    const sqlite3_int64 typeCode = sqlite3_column_int64(row, first + 1);
    if (sqlite3_column_type(row, first + 1) != SQLITE_INTEGER || typeCode < 0 || typeCode > 2) {
        Log::Warning(fmt::format("Skipped the save entry \"{}\": unknown type code {}.", key,
                                 ColumnText(row, first + 1)));
        return false;
    }
    const int storageClass = sqlite3_column_type(row, first + 2);
    constexpr int kNeeded[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT};
    if (storageClass != kNeeded[typeCode]) {
        Log::Warning(fmt::format("Skipped the save entry \"{}\": type {} needs a {} value, not {}.", key, typeCode,
                                 StorageClassName(kNeeded[typeCode]), StorageClassName(storageClass)));
        return false;
    }
    switch (static_cast<PrefType>(typeCode)) {
    case PrefType::Int: {
        const sqlite3_int64 number = sqlite3_column_int64(row, first + 2);
        if (number < INT_MIN || number > INT_MAX) {
            Log::Warning(fmt::format("Skipped the save entry \"{}\": {} does not fit a 32-bit integer.", key, number));
            return false;
        }
        value = static_cast<int>(number);
        return true;
    }
    case PrefType::Float: value = static_cast<float>(sqlite3_column_double(row, first + 2)); return true;
    case PrefType::String: value = ColumnText(row, first + 2); return true;
    }
    return false;
}

// Rows this version cannot read are left in the file, skipped with a warning each.
PrefsStore::OpenResult PrefsStore::LoadEntries(std::string& reason) {
    int rc = SQLITE_OK;
    Statement rows(mDb, "SELECT key, type, value FROM prefs", rc);
    if (rc != SQLITE_OK) return Failed(rc, reason);
    sqlite3_stmt* row = rows.Get();
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        std::string key;
        Value value;
        if (DecodeRow(row, 0, key, value)) mValues.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) return Failed(rc, reason);
    return OpenResult::Ready;
}

PrefsStore::Salvage PrefsStore::SalvageEntries() const {
    Salvage salvage;
    if (!mDb) return salvage;
    int rc = SQLITE_OK;
    // The table's own b-tree in rowid order; a seek by rowid needs no index.
    Statement scan(mDb, "SELECT rowid, key, type, value FROM prefs NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid", rc);
    if (rc != SQLITE_OK) return salvage;
    sqlite3_stmt* row = scan.Get();

    // First step from `start`: SQLITE_ROW, SQLITE_DONE or the error of an unreadable page.
    auto seek = [row](sqlite3_int64 start) {
        sqlite3_reset(row);
        sqlite3_bind_int64(row, 1, start);
        return sqlite3_step(row);
    };
    auto readable = [](int code) { return code == SQLITE_ROW || code == SQLITE_DONE; };

    sqlite3_int64 next = std::numeric_limits<sqlite3_int64>::min();
    rc = seek(next);
    for (int probes = 0; probes < kMaxSalvageProbes;) {
        while (rc == SQLITE_ROW) {
            const sqlite3_int64 rowid = sqlite3_column_int64(row, 0);
            std::string key;
            Value value;
            if (DecodeRow(row, 1, key, value)) {
                // A key found twice (a table that disagreed with its index): the later row is the newer write.
                salvage.entries.insert_or_assign(std::move(key), std::move(value));
            } else {
                ++salvage.lost;
            }
            if (rowid == std::numeric_limits<sqlite3_int64>::max()) return salvage;
            next = rowid + 1;
            rc = sqlite3_step(row);
        }
        if (rc == SQLITE_DONE) break;
        // An unreadable page: look further on, a row at a time and then in growing strides,
        // and once past it come back to the first row that can be read again.
        sqlite3_int64 failedAt = next;
        sqlite3_int64 stride = 1;
        for (int tries = 0;; ++tries) {
            if (++probes >= kMaxSalvageProbes) return salvage;
            if (tries >= kSalvageSingleSteps && stride < (std::numeric_limits<sqlite3_int64>::max() >> 1)) stride *= 2;
            if (failedAt > std::numeric_limits<sqlite3_int64>::max() - stride) return salvage;
            const sqlite3_int64 candidate = failedAt + stride;
            if (!readable(seek(candidate))) {
                failedAt = candidate;
                continue;
            }
            sqlite3_int64 good = candidate;
            while (good - failedAt > 1 && ++probes < kMaxSalvageProbes) {
                const sqlite3_int64 middle = failedAt + (good - failedAt) / 2;
                if (readable(seek(middle))) good = middle;
                else failedAt = middle;
            }
            next = good;
            break;
        }
        rc = seek(next);
    }
    // Keys the index still names that no readable row holds are the entries lost with the damage.
    Statement keys(mDb, "SELECT key FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key", rc);
    if (rc != SQLITE_OK) return salvage;
    while (sqlite3_step(keys.Get()) == SQLITE_ROW) {
        if (sqlite3_column_type(keys.Get(), 0) != SQLITE_TEXT) continue;
        if (salvage.entries.find(ColumnText(keys.Get(), 0)) == salvage.entries.end()) ++salvage.lost;
    }
    return salvage;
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
    // A key changed before costs one lookup and no allocation.
    auto it = mDirty.find(key);
    if (it == mDirty.end()) it = mDirty.emplace(key, false).first;
    if (!it->second) {
        it->second = true;
        ++mDirtyCount;
    }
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
    mDirtyCount = 0;
    mClearAllPending = true;
}

void PrefsStore::AdvanceWriteBehind(double seconds) {
    mSinceFlush += seconds;
    if (mSinceFlush < kWriteBehindSeconds) return;
    // A failed attempt waits a whole interval too, so a full disk is not hammered every frame.
    if (PendingChanges() > 0) Flush(false);
    mSinceFlush = 0;
}

bool PrefsStore::Save() { return Flush(true); }

bool PrefsStore::Flush(bool durable) {
    if (PendingChanges() == 0) return true;
    mSinceFlush = 0;
    if (mDb) {
        std::string reason;
        if (!WriteChanges(durable, reason)) {
            Log::Error(fmt::format("The save file {} could not be written: {}.", mPath.string(), reason));
            return false;
        }
    }
    for (auto& entry : mDirty) entry.second = false;
    mDirtyCount = 0;
    mClearAllPending = false;
    return true;
}

bool PrefsStore::WriteChanges(bool durable, std::string& reason) {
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

    // With write-ahead logging, NORMAL commits skip the device sync and FULL ones sync the log,
    // which holds every earlier commit too. Another journal stays FULL: there a power cut during
    // a NORMAL commit may damage the file. (The setting cannot change inside a transaction.)
    if (!mWriteAheadLog) durable = true;
    if (durable != mSynchronousFull) {
        const char* pragma = durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
        if (sqlite3_exec(mDb, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) return rollBack();
        mSynchronousFull = durable;
    }
    // IMMEDIATE takes the write lock up front, so the transaction cannot fail half-way for a lock.
    if (sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return rollBack();
    if (mClearAllPending && !run(mDeleteAll)) return rollBack();
    for (const auto& [key, pending] : mDirty) {
        if (!pending) continue;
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
