#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using engine::PrefsStore;

namespace {

constexpr int kKeys = 300;
const std::string kPadding(40, '#');  // makes each flush span many database pages

std::string IntKey(int k) { return "int" + std::to_string(k); }
std::string TextKey(int k) { return "text" + std::to_string(k); }
std::string TextOf(int generation) { return std::to_string(generation) + ":" + kPadding; }

// The child: flushes generation after generation until it is killed. Every key holds the
// generation number, and every fifth flush starts with DeleteAll, so a flush that reached the
// file only in part would show up as mixed or missing keys. Never returns.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int readyFd) {
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(dir, nullptr);
    if (!store) _exit(2);
    int generation = store->GetInt("generation");
    bool toldParent = false;
    for (;;) {
        ++generation;
        if (generation % 5 == 0) store->DeleteAll();
        store->SetInt("generation", generation);
        for (int k = 0; k < kKeys; ++k) {
            store->SetInt(IntKey(k), generation);
            store->SetString(TextKey(k), TextOf(generation));
        }
        if (!store->Save()) _exit(3);
        if (!toldParent) {
            if (write(readyFd, "x", 1) != 1) _exit(4);
            toldParent = true;
        }
    }
}

// Killing the writing process at any moment leaves the file at the last completed flush.
TEST(PrefsStoreKillTest, AKilledWriterLeavesOneWholeGeneration) {
    engine::Log::SetStderrEnabled(false);
    TempDir dir;
    // Milliseconds to let the child write after its first completed flush; a negative entry
    // kills it without waiting for one (during its open or first flush).
    const int kScheduleMs[] = {0, 1, 2, 3, 5, 8, 13, 21, 34, -1, 4, 7, 11, 17, 26, -1, 45, 6, 9, 15};
    int lastGeneration = 0;
    for (const int delayMs : kScheduleMs) {
        SCOPED_TRACE("delay " + std::to_string(delayMs) + " ms after generation " + std::to_string(lastGeneration));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunWriter(dir.path(), pipeFds[1]);
        }
        close(pipeFds[1]);
        if (delayMs >= 0) {
            char ready = 0;
            const ssize_t got = read(pipeFds[0], &ready, 1);
            EXPECT_EQ(got, 1) << "the writer stopped before its first flush";
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        close(pipeFds[0]);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer exited by itself with code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        std::string error;
        std::unique_ptr<PrefsStore> store = PrefsStore::Open(dir.path(), &error);
        ASSERT_TRUE(store) << error;
        const int generation = store->GetInt("generation");
        EXPECT_GE(generation, lastGeneration);
        if (delayMs >= 0) {
            EXPECT_GT(generation, 0);
        }
        if (generation > 0) {
            int mismatches = 0;
            for (int k = 0; k < kKeys; ++k) {
                if (store->GetInt(IntKey(k), -1) != generation) ++mismatches;
                if (store->GetString(TextKey(k)) != TextOf(generation)) ++mismatches;
            }
            EXPECT_EQ(mismatches, 0) << "generation " << generation;
        }
        lastGeneration = generation;
    }
    EXPECT_GT(lastGeneration, static_cast<int>(std::size(kScheduleMs)) / 2);
    engine::Log::SetStderrEnabled(true);
}

} // namespace
