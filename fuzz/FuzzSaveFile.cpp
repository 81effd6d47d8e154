// The save file as found on disk: any bytes at all (damaged pages, crafted headers, rows of
// any type) must open as the save, or be kept aside with whatever can be read carried over,
// or be refused with a message; never crash or hang.
//
// The input is the whole file. Inputs starting with "ROWS\n" instead hold rows for a healthy
// file, one "key\ttype\tvalue" a line, so the fuzzer reaches the row reader quickly too.

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// In memory when the system offers it: every open syncs the file several times.
std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "gyrell-fuzz-save-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    static const bool removedAtExit = (std::atexit([] {
                                           std::error_code ec;
                                           std::filesystem::remove_all(Folder(), ec);
                                       }),
                                       true);
    (void)removedAtExit;
    return folder;
}

void WriteRows(const std::filesystem::path& file, const std::string& rows) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    std::istringstream in(rows);
    for (std::string line; std::getline(in, line);) {
        std::string cells[3];
        std::size_t cell = 0;
        for (char c : line) {
            if (c == '\t' && cell < 2) ++cell;
            else cells[cell] += c;
        }
        sqlite3_bind_text(insert, 1, cells[0].data(), static_cast<int>(cells[0].size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, std::atoll(cells[1].c_str()));
        // The value as the kind its text looks like: an integer, a real, else text.
        char* end = nullptr;
        const long long whole = std::strtoll(cells[2].c_str(), &end, 10);
        if (!cells[2].empty() && *end == '\0') {
            sqlite3_bind_int64(insert, 3, whole);
        } else {
            const double real = std::strtod(cells[2].c_str(), &end);
            if (!cells[2].empty() && *end == '\0') sqlite3_bind_double(insert, 3, real);
            else sqlite3_bind_text(insert, 3, cells[2].data(), static_cast<int>(cells[2].size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::filesystem::path folder = Folder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove(entry, ec);

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = folder / "save.db";
    if (bytes.rfind("ROWS\n", 0) == 0) {
        WriteRows(file, bytes.substr(5));
    } else {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string error;
    std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::Open(folder, &error);
    if (!store) {
        if (error.empty()) std::abort();
        return 0;
    }
    // Whatever opened takes a write and reads it back after a reopen.
    store->SetInt("fuzz", 7);
    if (!store->Save()) std::abort();
    store.reset();
    store = engine::PrefsStore::Open(folder, &error);
    if (!store || store->GetInt("fuzz") != 7) std::abort();
    return 0;
}
