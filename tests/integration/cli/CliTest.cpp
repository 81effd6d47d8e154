/*
 * Runs the built game as a separate process and judges it from outside, by its exit code, its log
 * lines and the files it leaves. The tests expect 0 for a normal end, 1 when the save folder is in
 * use, 2 for bad options or scripts, and 3 when a script step failed while the run went on. Each
 * test has its own temporary folder, and runs within one test share the save inside it, which is
 * how version changes are played through.
 */
#include "engine/prefs/PrefsStore.h"
#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

class CliTest : public ::testing::Test {
protected:
    std::string Common() const {
        // The quotes keep a path with spaces together as one argument. The source folder macro is
        // a string literal, joined to its neighbours at compile time.
        return "--headless --save-dir '" + (dir / "save").string() + "' --assets '" GYRELL_SOURCE_DIR "/assets'";
    }
    std::string Script(const std::string& text, const std::string& name = "run.txt") {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // completely written before a run can read it. Using a name again overwrites the earlier
        // script.
        std::ofstream(dir / name) << text;
        return "--script '" + (dir / name).string() + "'";
    }
    TempDir dir;
};

TEST_F(CliTest, FirstRunThenUpgradeThenSameVersion) {
    RunResult first = RunGyrell(Common() + " --frames 30 --app-version 1.0.0");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    for (const char* line : {"[info] Init Start", "[info] Init End", "[info]  Launch Awake Begin......",
                             "[info] OnVersionInit:1.0.0", "[info] OnApplicationQuit"})
        EXPECT_TRUE(first.Has(line)) << line << "\n" << first.output;
    {
        // The store lives in a block of its own so that it is closed before the next run opens the
        // same folder.
        auto store = engine::PrefsStore::Open(dir / "save", nullptr);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetString("Game_Version"), "1.0.0");
    }
    RunResult upgrade = RunGyrell(Common() + " --frames 30 --app-version 1.2.0");
    EXPECT_TRUE(upgrade.Has("OnVersionUpgrade:1.0.0=>1.2.0")) << upgrade.output;
    RunResult same = RunGyrell(Common() + " --frames 30 --app-version 1.2.0");
    // The shorter text matches both OnVersionInit and OnVersionUpgrade, so a start with an
    // unchanged version must log neither.
    EXPECT_FALSE(same.Has("OnVersion")) << same.output;
}

TEST_F(CliTest, ScriptedFocusLossAndStateDump) {
    std::string dump = (dir / "state.json").string();
    RunResult run = RunGyrell(Common() + " " + Script("wait 0.5\nfocus false\nframes 2\nfocus true\nquit\n") +
                              " --dump-state '" + dump + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Has("[info] OnApplicationFocus False"));
    EXPECT_TRUE(run.Has("[info] OnApplicationFocus True"));
    std::ifstream in(dump);
    nlohmann::json state = nlohmann::json::parse(in);
    // The wait of 0.5 s takes 30 frames at 1/60 s each.
    EXPECT_EQ(state["frameCount"], 33);  // 30 waited, 2 counted, 1 for focus and quit
    EXPECT_EQ(state["launcher"]["inited"], true);
    EXPECT_EQ(state["launcher"]["stage"], "running");
}

TEST_F(CliTest, TapOnAMissingControlIsLoggedTheRunGoesOnAndExitsThree) {
    RunResult run = RunGyrell(Common() + " " +
                              Script("frames 5\ntap Win_NoSuchWindow/btnMain\nframes 2\ntap 270 480\nframes 2\nquit\n"));
    // The script itself is well formed and the control turns out to be missing only when the tap
    // is played, hence 3 and not the 2 of a script that cannot be read.
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_TRUE(run.Has("[error] script line 2: no control Win_NoSuchWindow/btnMain")) << run.output;
    EXPECT_TRUE(run.Has("[info] OnApplicationQuit")) << run.output;  // the run went on to its end
}

TEST_F(CliTest, DamagedSaveIsKeptAsideAndTheGameStartsFresh) {
    // An output stream does not create folders, so the save folder has to exist before the damaged
    // file can be written.
    std::filesystem::create_directories(dir / "save");
    std::ofstream(dir / "save/save.db") << "this is not a database, just some words that fill the header page";
    RunResult run = RunGyrell(Common() + " --frames 10");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Has("save.db.broken-")) << run.output;
    // This line marks a first run, so no stored version was taken over from the damaged file.
    EXPECT_TRUE(run.Has("OnVersionInit:")) << run.output;
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "save"))
        if (entry.path().filename().string().rfind("save.db.broken-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 1);
}

// A run without the game's tables has no worlds and fails every frame: it does not start.
TEST_F(CliTest, AnAssetsFolderWithoutTheTablesIsAUsageError) {
    std::filesystem::create_directories(dir / "empty-assets");
    // The first folder is never created and the second exists but is empty; both must give the
    // same message. Common() is not used because it would name the real assets.
    for (const std::string folder : {"no-assets", "empty-assets"}) {
        RunResult run = RunGyrell("--headless --frames 10 --save-dir '" + (dir / "save").string() + "' --assets '" +
                                  (dir / folder).string() + "'");
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_TRUE(run.Has("holds no game tables (Gyrell/Refdata/Factory.txt is missing)")) << run.output;
        EXPECT_FALSE(run.Has("Init Start")) << run.output;
    }
    // The assets are checked before the save is opened, so a refused start leaves no save folder
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "save"));
}

// Each bad value is refused with a message that states what is expected.
TEST_F(CliTest, OutOfRangeValuesAreUsageErrorsThatStateTheRange) {
    struct Case {
        std::string args;
        std::string message;
    };
    const std::string assets = " --assets '" GYRELL_SOURCE_DIR "/assets'";
    // All the arguments are built before the first run, so both scripts must exist side by side;
    // that is why the second has its own file name. Values such as 1e-300 are readable numbers, so
    // they are refused for their range and not their form.
    const Case cases[] = {
        {"--headless --frames 1 --save-dir ''" + assets, "expected a folder, got ''"},
        {Common() + " --frames 1 --dt 1e-300", "expected seconds from 0.0001 to 1, got '1e-300'"},
        {Common() + " --frames 1 --dt 1e6", "expected seconds from 0.0001 to 1, got '1e6'"},
        {Common() + " --seconds 1e10", "expected seconds greater than 0 and at most 1e+09, got '1e10'"},
        {Common() + " --seconds 0", "expected seconds greater than 0 and at most 1e+09, got '0'"},
        {Common() + " --frames 0", "expected a whole number of frames from 1 to 1000000000000, got '0'"},
        {Common() + " " + Script("wait 1e10\n"),
         "script line 1: bad number of seconds '1e10' (expected 0 to 1e+09 seconds)"},
        {Common() + " " + Script("wait 1\nclock +2e9\n", "clock.txt"),
         "script line 2: expected +SECONDS, got '+2e9' (expected 0 to 1e+09 seconds)"},
    };
    for (const Case& c : cases) {
        RunResult run = RunGyrell(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_TRUE(run.Has(c.message)) << c.args << "\n" << run.output;
    }
    // The bounds themselves are fine.
    RunResult edges = RunGyrell(Common() + " --dt 1 --seconds 3");
    // A step of 1 s is the largest allowed, and three seconds of it make a run of just three
    // frames.
    EXPECT_EQ(edges.exitCode, 0) << edges.output;
}

TEST_F(CliTest, BadScriptsAndOptionsAreUsageErrors) {
    RunResult script = RunGyrell(Common() + " " + Script("wait 1\n\nteleport 3\n"));
    EXPECT_EQ(script.exitCode, 2);
    EXPECT_TRUE(script.Has("script line 3: unknown command 'teleport'")) << script.output;
    EXPECT_FALSE(script.Has("Init Start"));  // stopped before the first frame

    // Some of these are malformed or unknown; the month 13 has the right form but no such date
    // exists, and seconds with frames gives two lengths for one run.
    for (const char* bad : {"--dt -1", "--dt abc", "--clock 2026-13-01T00:00:00", "--clock yesterday",
                            "--platform xbox", "--frames 0", "--seconds 1 --frames 5", "--no-such-option"}) {
        RunResult run = RunGyrell(Common() + " " + bad);
        EXPECT_EQ(run.exitCode, 2) << bad << "\n" << run.output;
    }
}

TEST_F(CliTest, VersionAndHelp) {
    // Neither option needs a save folder or assets, so Common() is left out.
    RunResult version = RunGyrell("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.Has("gyrell " GYRELL_VERSION));
    RunResult help = RunGyrell("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.Has("--save-dir"));
}

TEST_F(CliTest, SecondInstanceRefusesTheSameSaveFolder) {
    // Thirty seconds in real time keep the first instance alive while the second one tries the
    // folder.
    std::string cmd = std::string("'") + GYRELL_BINARY + "' " + Common() + " --realtime --seconds 30 >/dev/null 2>&1";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // With exec the shell is replaced by the game, so pid is the game's own process: SIGTERM
        // reaches it directly and waitpid returns its exit status, not the shell's.
        execl("/bin/sh", "sh", "-c", ("exec " + cmd).c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child without running the exit handlers and
        // flushing the buffers it copied from the test process.
        _exit(127);
    }
    // Wait until the first instance holds its lock.
    for (int i = 0; i < 200 && !std::filesystem::exists(dir / "save/save.db"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The loop waits at most 200 * 20 ms = 4 s for the file. Its existence alone does not prove
    // that the lock is held, so a little more time is given.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RunResult second = RunGyrell(Common() + " --frames 5");
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_TRUE(second.Has("another")) << second.output;

    // SIGTERM ends the first run as a normal quit.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // True only if the process ended by itself; had the signal killed it, there would be no exit
    // status to compare with 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
