#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Large files the first frame reads (the interface's sprite atlas and font), read whole on a
// worker while the main thread opens the window and waits on the GL driver, so the first frame
// finds their bytes in memory that is already there. A loader asks for its file with Take and
// reads it itself when it was not read ahead.
class FilePrefetch {
public:
    // Starts reading `files` in order on one worker (those that do not exist are skipped);
    // files of an earlier Start that nobody took are dropped first.
    static void Start(std::vector<std::filesystem::path> files);
    // The whole content of `file` when it was asked for, waiting for the worker to have read
    // it; each file is handed out once. Null when it was not asked for or could not be read.
    static std::optional<std::vector<std::uint8_t>> Take(const std::filesystem::path& file);
    // Waits for the worker and drops what nobody took.
    static void Reset();
};

} // namespace engine
