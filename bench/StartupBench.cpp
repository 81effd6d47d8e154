// Start-up cost: the game run offscreen for one frame (`gyrell --offscreen --frames 1` on a save
// folder that one untimed run has filled, as a returning player's) against an empty SDL2 + OpenGL app that opens the same window, draws a
// frame and reads it back (empty_app/EmptyGlApp.cpp). The two are run in turn, so a busy machine
// slows both alike; game_over_empty is the ratio of their mean wall-clock times.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock milliseconds of one run of `argv`, its output discarded; negative when it failed.
double TimeRun(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

void BM_StartupOneOffscreenFrame(benchmark::State& state) {
    char pattern[] = "/tmp/gyrell-startup-XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    const std::vector<std::string> gameRun{GYRELL_BINARY, "--offscreen", "--frames", "1", "--save-dir", dir.string()};
    // The first run creates the save and warms the file cache for both programs.
    TimeRun(gameRun);
    TimeRun({EMPTY_GL_APP});
    double gameMs = 0, emptyMs = 0;
    long runs = 0;
    for (auto _ : state) {
        double game = TimeRun(gameRun);
        double empty = TimeRun({EMPTY_GL_APP});
        if (game < 0 || empty < 0) {
            state.SkipWithError(game < 0 ? "the game's offscreen run failed" : "the empty app failed");
            break;
        }
        gameMs += game;
        emptyMs += empty;
        ++runs;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (runs == 0) return;
    state.counters["game_ms"] = gameMs / static_cast<double>(runs);
    state.counters["empty_ms"] = emptyMs / static_cast<double>(runs);
    state.counters["game_over_empty"] = gameMs / emptyMs;
}
BENCHMARK(BM_StartupOneOffscreenFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
