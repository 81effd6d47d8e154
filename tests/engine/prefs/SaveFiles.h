/*
 * Reads, writes and lists files for the save tests, in binary so that bytes compare exactly.
 * Failures are not reported: a file that cannot be opened reads as empty.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testutil {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held before.
inline void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

inline std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> KeptAsideFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (const std::string& name : FileNames(dir)) {
        // Matches by prefix, so companions such as "-wal" files are listed too.
        if (name.rfind("save.db.broken-", 0) == 0) names.push_back(name);
    }
    return names;
}

} // namespace testutil
