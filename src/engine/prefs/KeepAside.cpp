/*
 * Renames a database file and its companions as one set, out of the way and back again.
 * KeepFileAside picks a free timestamped name and moves the main file, then the companions;
 * PutFileBack takes the path it returned and reverses the move. Both pair files purely by suffix,
 * so a companion must carry the exact name of its main file.
 */
#include "engine/prefs/KeepAside.h"

#include <ctime>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Appends to the name itself, where `/` would add a path component: save.db with -wal gives
// save.db-wal.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// A name is taken when the file or any companion of that name exists.
bool IsTaken(const std::filesystem::path& candidate) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling symlink also makes the name
    // taken.
    if (std::filesystem::symlink_status(candidate, ec).type() != std::filesystem::file_type::not_found) return true;
    for (const char* suffix : kCompanionSuffixes) {
        if (std::filesystem::symlink_status(WithSuffix(candidate, suffix), ec).type() !=
            std::filesystem::file_type::not_found) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& file, std::string& error) {
    const std::string base = file.filename().string() + ".broken-" + LocalTimeStamp();
    std::filesystem::path target = file.parent_path() / base;
    // rename would silently replace an existing file, hence the search for a free name. If
    // save.db.broken-20300102-030405 is taken, the next candidate ends in -030405-2.
    for (int n = 2; IsTaken(target); ++n) target = file.parent_path() / (base + "-" + std::to_string(n));

    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = "cannot rename " + file.string() + ": " + ec.message();
        return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = WithSuffix(file, suffix);
        if (std::filesystem::symlink_status(companion, ec).type() == std::filesystem::file_type::not_found) continue;
        std::filesystem::rename(companion, WithSuffix(target, suffix), ec);
        if (ec) {
            error = "cannot rename " + companion.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

bool PutFileBack(const std::filesystem::path& aside, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // Companions of the file being replaced go first, or SQLite could pair a leftover -wal with
    // the returned database. Removing an absent one is no error.
    for (const char* suffix : kCompanionSuffixes) {
        std::filesystem::remove(WithSuffix(file, suffix), ec);
        if (ec) {
            error = "cannot remove " + WithSuffix(file, suffix).string() + ": " + ec.message();
            return false;
        }
    }
    // This replaces whatever stands at `file`, so the main file needs no removal of its own.
    std::filesystem::rename(aside, file, ec);
    if (ec) {
        error = "cannot rename " + aside.string() + ": " + ec.message();
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = WithSuffix(aside, suffix);
        if (std::filesystem::symlink_status(companion, ec).type() == std::filesystem::file_type::not_found) continue;
        std::filesystem::rename(companion, WithSuffix(file, suffix), ec);
        if (ec) {
            error = "cannot rename " + companion.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace engine
