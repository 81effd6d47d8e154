/*
 * Turns an flock on an open descriptor into an object: TryAcquire opens and locks, the object then
 * owns the descriptor, and the destructor unlocks and closes it.
 */
#include "engine/prefs/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<FileLock> FileLock::TryAcquire(const std::filesystem::path& path, bool* alreadyHeld,
                                               std::string* errorText) {
    *alreadyHeld = false;
    // O_CLOEXEC: a program started from the game must not inherit the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *errorText = std::strerror(errno);
        return nullptr;
    }
    int result;
    // A signal can interrupt the call before it decides anything, so only EINTR is retried.
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first because close may overwrite errno.
        const int lockError = errno;
        ::close(fd);
        // Another holder is reported through the flag alone; `*errorText` stays as it was.
        if (lockError == EWOULDBLOCK) {
            *alreadyHeld = true;
        } else {
            *errorText = std::strerror(lockError);
        }
        return nullptr;
    }
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() {
    ::flock(mFd, LOCK_UN);
    ::close(mFd);
}

} // namespace engine
