// However a run ends, its exit code tells the truth: 0 only when the progress reached the disk.

#include "engine/prefs/PrefsStore.h"
#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class RunEndTest : public ::testing::Test {
protected:
    std::vector<std::string> Common() const {
        return {"--headless", "--save-dir", (dir / "save").string(), "--assets", GYRELL_SOURCE_DIR "/assets"};
    }
    std::string CommonText() const {
        return "--headless --save-dir '" + (dir / "save").string() + "' --assets '" GYRELL_SOURCE_DIR "/assets'";
    }

    // Starts the game in the background (no shell between, so a signal reaches the game
    // itself) with the common options and `args`, its output in a file; the pid.
    pid_t Spawn(const std::vector<std::string>& args) {
        std::filesystem::remove(dir / "out.txt");
        std::vector<std::string> all = Common();
        all.insert(all.end(), args.begin(), args.end());
        const std::string out = (dir / "out.txt").string();
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char*> argv{const_cast<char*>(GYRELL_BINARY)};
            for (std::string& arg : all) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(GYRELL_BINARY, argv.data());
            _exit(127);
        }
        return pid;
    }
    std::string Output() const {
        std::ifstream in(dir / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The exit code, or -signal when a signal ended the process.
    static int Wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    // True once the process's handler for `signal` is in place (or the signal is ignored).
    static bool Handles(pid_t pid, int signal) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            for (const char* field : {"SigCgt:", "SigIgn:"}) {
                if (line.rfind(field, 0) != 0) continue;
                const unsigned long long mask = std::stoull(line.substr(std::strlen(field)), nullptr, 16);
                if (mask & (1ull << (signal - 1))) return true;
            }
        }
        return false;
    }
    static bool WaitUntil(const std::function<bool()>& ready) {
        for (int i = 0; i < 10000; ++i) {
            if (ready()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    TempDir dir;
};

// Every signal that would end the game ends it the normal way, at any moment of the run: the
// quit notification, saved progress and exit 0. A closed pipe is ignored.
TEST_F(RunEndTest, EverySignalIsACleanSavedExit) {
    const int kStops[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM};
    for (const int signal : kStops) {
        for (const bool early : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (early ? ", as soon as it is caught" : ", while running"));
            std::filesystem::remove_all(dir / "save");
            const pid_t pid = Spawn({"--realtime", "--seconds", "30"});
            ASSERT_TRUE(WaitUntil([&] { return Handles(pid, signal); }));
            if (!early) {
                ASSERT_TRUE(WaitUntil([&] { return Output().find("OnVersionInit:") != std::string::npos; })) << Output();
            }
            kill(pid, signal);
            EXPECT_EQ(Wait(pid), 0) << Output();
            if (!early) {
                EXPECT_NE(Output().find("OnApplicationQuit"), std::string::npos) << Output();
                auto store = engine::PrefsStore::Open(dir / "save", nullptr);
                ASSERT_TRUE(store);
                EXPECT_TRUE(store->HasKey("Game_Version"));
            }
        }
    }

    std::filesystem::remove_all(dir / "save");
    const pid_t pid = Spawn({"--realtime", "--seconds", "30"});
    ASSERT_TRUE(WaitUntil([&] { return Output().find("OnVersionInit:") != std::string::npos; })) << Output();
    kill(pid, SIGPIPE);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "SIGPIPE ended the game";
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 0) << Output();
}

// Another program holds the save's write lock while the game quits: the last flush fails, and
// the run says so instead of exiting 0.
TEST_F(RunEndTest, AFailedLastFlushExitsOne) {
    const pid_t pid = Spawn({"--realtime", "--seconds", "30"});
    ASSERT_TRUE(WaitUntil([&] { return Output().find("OnVersionInit:") != std::string::npos; })) << Output();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save" / "save.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 1) << Output();
    EXPECT_NE(Output().find("could not be written"), std::string::npos) << Output();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST_F(RunEndTest, AStateDumpThatCannotBeWrittenExitsOne) {
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"/dev/full", "cannot write the state dump to /dev/full: No space left on device"},
        {(dir / "missing" / "state.json").string(),
         "cannot write the state dump to " + (dir / "missing" / "state.json").string() + ": No such file"},
    };
    for (const Case& c : cases) {
        RunResult run = RunGyrell(CommonText() + " --frames 5 --dump-state '" + c.path + "'");
        EXPECT_EQ(run.exitCode, 1) << c.path << "\n" << run.output;
        EXPECT_TRUE(run.Has(c.message)) << run.output;
    }
    RunResult fine = RunGyrell(CommonText() + " --frames 5 --dump-state '" + (dir / "state.json").string() + "'");
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
}

// A finished run ends the process at once, without the libraries' exit-time teardown: its last
// lines still reach the log file and the pipe, whether it drew with GL or ran headless.
TEST_F(RunEndTest, AFinishedRunsLastLinesReachTheLogFileAndThePipe) {
    for (const char* mode : {"--headless", "--offscreen"}) {
        SCOPED_TRACE(mode);
        const std::filesystem::path log = dir / "run.log";
        std::filesystem::remove(log);
        RunResult run = RunGyrell(std::string(mode) + " --save-dir '" + (dir / "save").string() + "' --assets '" +
                                  GYRELL_SOURCE_DIR "/assets' --frames 3 --log '" + log.string() + "'");
        if (run.exitCode == 1 && run.Has("--headless")) GTEST_SKIP() << "no GL context: " << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.Has("[info] OnApplicationQuit")) << run.output;
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("OnApplicationQuit"), std::string::npos) << text.str();
    }
}

// A kill -9 at any moment around a payout never takes progress back past the last
// write-behind: once the store has had its few seconds, the payout is in the file, long before
// the game's own minute flush.
TEST_F(RunEndTest, AKilledRunKeepsThePayoutOnceWrittenBehind) {
    const std::string script = "wait 1\nfocus false\nclock +7200\nfocus true\n";
    auto write = [&](const std::string& text) {
        std::ofstream(dir / "run.txt") << text;
        return (dir / "run.txt").string();
    };
    // The share the absence pays, from a run that quits normally after the payout.
    RunResult reference = RunGyrell(CommonText() + " --clock 2026-12-20T10:00:00 --script '" +
                                    write(script + "wait 2\nquit\n") + "' --dump-state '" +
                                    (dir / "state.json").string() + "'");
    ASSERT_EQ(reference.exitCode, 0) << reference.output;
    std::ifstream stateFile(dir / "state.json");
    const double share = 0.1 * nlohmann::json::parse(stateFile)["offline"]["window"]["reward"].get<double>();
    ASSERT_GT(share, 0);
    write(script + "wait 100\n");

    auto savedCoins = [&] {
        auto store = engine::PrefsStore::Open(dir / "save", nullptr);
        EXPECT_TRUE(store);
        return store ? std::stod(store->GetString("Coin", "0")) : -1.0;
    };
    auto keptAside = [&] {
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "save"))
            kept += entry.path().filename().string().rfind("save.db.broken-", 0) == 0;
        return kept;
    };
    auto start = [&] {
        std::filesystem::remove_all(dir / "save");
        return Spawn({"--realtime", "--clock", "2026-12-20T10:00:00", "--script", (dir / "run.txt").string()});
    };
    auto killed = [&](pid_t pid) {
        kill(pid, SIGKILL);
        return Wait(pid) == -SIGKILL;
    };

    // Killed at moments around the return: the save is whole and holds the time of leaving.
    for (const int delayMs : {0, 90, 350, 800, 1300}) {
        SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms after the return");
        const pid_t pid = start();
        ASSERT_TRUE(WaitUntil([&] { return Output().find("passTime 7200") != std::string::npos; })) << Output();
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ASSERT_TRUE(killed(pid));
        EXPECT_GE(savedCoins(), 0);
        EXPECT_EQ(keptAside(), 0);
        auto store = engine::PrefsStore::Open(dir / "save", nullptr);
        ASSERT_TRUE(store);
        EXPECT_NE(store->GetString("Global_LastTime", ""), "") << "the leave was flushed";
    }

    // Killed ten seconds into the run: the payout (a second after the return, two into the
    // run) has had its write-behind.
    const pid_t pid = start();
    ASSERT_TRUE(WaitUntil([&] { return Output().find("Notify LGPlayTimeChange 10") != std::string::npos; }))
        << Output();
    ASSERT_TRUE(killed(pid));
    EXPECT_GE(savedCoins(), share) << Output();
    EXPECT_EQ(keptAside(), 0);
}

} // namespace
