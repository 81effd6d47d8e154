#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testutil {

// Direct access to a database file, for preparing files the store must cope with and for
// looking at what the store wrote.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &mDb); }
    ~RawDatabase() { sqlite3_close(mDb); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs statements; returns the error text, empty on success.
    std::string Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return {};
        std::string text = message ? message : "error";
        sqlite3_free(message);
        return text;
    }

    // Every cell of the query's rows as text ("NULL" for null).
    std::vector<std::vector<std::string>> Query(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(mDb, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row.push_back(text ? std::string(text, sqlite3_column_bytes(statement, i)) : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* mDb = nullptr;
};

} // namespace testutil
