#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Moves an unusable database file out of the way without losing it: `file` becomes
// <file>.broken-YYYYMMDD-HHMMSS (local time now), with "-2", "-3" … added when that name is
// taken, and its SQLite companions (-wal, -shm, -journal) are renamed along with it so the kept
// file stays readable and the fresh database does not pick them up. Returns the new path, or
// nothing with `error` set when a rename failed.
std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& file, std::string& error);

// Undoes KeepFileAside: removes what now stands at `file` (and its companions) and renames the
// kept file and its companions back. False with `error` set when a step failed.
bool PutFileBack(const std::filesystem::path& aside, const std::filesystem::path& file, std::string& error);

} // namespace engine
