/*
 * Reads whole files into memory on one background thread and hands each result to the caller that
 * asks for it. Start fills the shared list and launches the worker, which walks it in order; Take
 * looks a path up, waits for that entry and moves its bytes out. The list must keep its length
 * while the worker runs, because a waiting Take holds a reference into it, so Reset joins the
 * worker before clearing.
 */
#include "engine/core/FilePrefetch.h"

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
namespace {

struct Fetch {
    std::string key;  // the path as the loaders will ask for it
    std::filesystem::path file;
    bool done = false;
    std::optional<std::vector<std::uint8_t>> bytes;
};

struct PrefetchState {
    // A std::thread destroyed while still joinable terminates the program, so exit waits for the
    // worker here.
    ~PrefetchState() {
        if (worker.joinable()) worker.join();
    }
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<Fetch> fetches;
    std::thread worker;
};

PrefetchState& State() {
    static PrefetchState state;
    return state;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file) {
    // Opened at the end so that tellg gives the size. An empty file yields an empty vector, not
    // null.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

// Purely textual, without touching the disk: "a/./b/../c" and "a/c" match, a relative and an
// absolute path do not.
std::string Key(const std::filesystem::path& file) { return file.lexically_normal().string(); }

void Work(PrefetchState& s) {
    for (std::size_t i = 0;; ++i) {
        std::filesystem::path file;
        {
            std::lock_guard lock(s.mutex);
            if (i >= s.fetches.size()) return;
            file = s.fetches[i].file;
        }
        // Read outside the lock, so a Take of a finished file is not held up by this one.
        std::optional<std::vector<std::uint8_t>> bytes = ReadFile(file);
        {
            std::lock_guard lock(s.mutex);
            s.fetches[i].bytes = std::move(bytes);
            s.fetches[i].done = true;
        }
        s.ready.notify_all();
    }
}

} // namespace

void FilePrefetch::Start(std::vector<std::filesystem::path> files) {
    Reset();
    PrefetchState& s = State();
    {
        std::lock_guard lock(s.mutex);
        for (std::filesystem::path& file : files) {
            std::error_code ec;
            // Braced initialisers run left to right, so Key reads the path before it is moved
            // away.
            if (std::filesystem::is_regular_file(file, ec)) s.fetches.push_back({Key(file), std::move(file), false, {}});
        }
        if (s.fetches.empty()) return;
    }
    s.worker = std::thread(Work, std::ref(s));
}

std::optional<std::vector<std::uint8_t>> FilePrefetch::Take(const std::filesystem::path& file) {
    PrefetchState& s = State();
    std::unique_lock lock(s.mutex);
    if (s.fetches.empty()) return std::nullopt;
    const std::string key = Key(file);
    for (Fetch& f : s.fetches) {
        if (f.key != key) continue;
        s.ready.wait(lock, [&f] { return f.done; });
        f.key.clear();  // handed out once
        std::optional<std::vector<std::uint8_t>> bytes = std::move(f.bytes);
        f.bytes.reset();
        return bytes;
    }
    return std::nullopt;
}

void FilePrefetch::Reset() {
    PrefetchState& s = State();
    // Joined before locking, since the worker needs the mutex to finish.
    if (s.worker.joinable()) s.worker.join();
    std::lock_guard lock(s.mutex);
    s.fetches.clear();
}

} // namespace engine
