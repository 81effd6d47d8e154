#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// An exclusive advisory lock (flock) on a file, held while the object lives. Two locks on the
// same file exclude each other across processes and also within one process, since each holds
// its own open file. The lock dies with the process, so a crash or kill never leaves it behind.
class FileLock {
public:
    // Creates the file if needed and takes the lock without waiting. Null when another holder
    // has it (`*alreadyHeld` true) or the file cannot be opened (`*errorText` says why).
    static std::unique_ptr<FileLock> TryAcquire(const std::filesystem::path& path, bool* alreadyHeld,
                                                std::string* errorText);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : mFd(fd) {}
    int mFd;
};

} // namespace engine
