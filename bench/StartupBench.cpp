// Start-up cost: the game run offscreen for one frame (`gyrell --offscreen --frames 1` on a save
// folder that one untimed run has filled, as a returning player's) against an empty SDL2 +
// OpenGL app that opens the same window, draws a frame and reads it back
// (empty_app/EmptyGlApp.cpp). The two are run in turn, so a busy machine slows both alike;
// game_over_empty is the ratio of their mean wall-clock times, game_over_empty_median the median of
// the ratios of each pair of runs. The game runs with its audio device (offscreen runs use SDL's
// dummy driver) and without one (a driver that does not exist: no device, one warning); as in
// every run, the device starts opening once the first frame is shown, and a run that ends
// meanwhile gives the opening up. The game keeps its cache (the driver binaries of its shader
// programs) in the benchmark's own folder: warm, as a player's usual start finds it, and cold,
// emptied before every run, as the first start after an install or a driver update. A last run
// reads the game's log as it is written, for the time each start-up step ends.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// This process's environment with `extra` ("NAME=value") on top.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string& x : extra)
            replaced |= std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0;
        if (!replaced) env.emplace_back(*e);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Wall-clock milliseconds of one run of `args`, its output discarded; negative when it failed.
double TimeRun(std::vector<std::string> args, std::vector<std::string> extraEnv = {}) {
    std::vector<std::string> env = Environment(extraEnv);
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    double ms = Ms(t0, Clock::now());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// Milliseconds from the start of one run to the first log line holding each of `marks`, and to
// its exit (last); negative for a mark never seen. The log is read as the game writes it.
std::vector<double> TimeLogMarks(std::vector<std::string> args, const std::vector<std::string>& marks,
                                 const std::vector<std::string>& extraEnv) {
    std::vector<double> at(marks.size() + 1, -1);
    int out[2];
    if (pipe(out) != 0) return at;
    std::vector<std::string> env = Environment(extraEnv);
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    auto t0 = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return at;
    }
    std::string pending;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof(buffer))) > 0;) {
        const auto now = Clock::now();
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (at[i] < 0 && pending.find(marks[i]) != std::string::npos) at[i] = Ms(t0, now);
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    at.back() = Ms(t0, Clock::now());
    return at;
}

struct Dir {
    Dir() {
        char pattern[] = "/tmp/gyrell-startup-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Dir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

std::string CacheHome(const Dir& dir) { return "XDG_CACHE_HOME=" + (dir.path / "cache").string(); }

enum class ProgramCache { Warm, Cold };

void RunAgainstEmptyApp(benchmark::State& state, std::vector<std::string> gameEnv,
                        ProgramCache cache = ProgramCache::Warm) {
    Dir dir;
    const std::vector<std::string> gameRun{GYRELL_BINARY, "--offscreen", "--frames", "1", "--save-dir",
                                           (dir.path / "save").string()};
    gameEnv.push_back(CacheHome(dir));
    // The first run creates the save, fills the cache and warms the file cache for both programs.
    TimeRun(gameRun, gameEnv);
    TimeRun({EMPTY_GL_APP});
    double gameMs = 0, emptyMs = 0;
    long runs = 0;
    std::vector<double> pairRatios;
    for (auto _ : state) {
        if (cache == ProgramCache::Cold) {
            std::error_code ec;
            std::filesystem::remove_all(dir.path / "cache", ec);
        }
        double game = TimeRun(gameRun, gameEnv);
        double empty = TimeRun({EMPTY_GL_APP});
        if (game < 0 || empty < 0) {
            state.SkipWithError(game < 0 ? "the game's offscreen run failed" : "the empty app failed");
            break;
        }
        gameMs += game;
        emptyMs += empty;
        pairRatios.push_back(game / empty);
        ++runs;
    }
    if (runs == 0) return;
    state.counters["game_ms"] = gameMs / static_cast<double>(runs);
    state.counters["empty_ms"] = emptyMs / static_cast<double>(runs);
    state.counters["game_over_empty"] = gameMs / emptyMs;
    // The median of the ratios of runs made one after the other: a burst of load on a shared
    // machine that slows a few runs moves it far less than the means.
    std::sort(pairRatios.begin(), pairRatios.end());
    const std::size_t mid = pairRatios.size() / 2;
    state.counters["game_over_empty_median"] =
        pairRatios.size() % 2 ? pairRatios[mid] : (pairRatios[mid - 1] + pairRatios[mid]) / 2;
}

void BM_StartupOneOffscreenFrame(benchmark::State& state) { RunAgainstEmptyApp(state, {}); }
BENCHMARK(BM_StartupOneOffscreenFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_StartupOneOffscreenFrameWithoutAudio(benchmark::State& state) {
    RunAgainstEmptyApp(state, {"SDL_AUDIODRIVER=no-audio-device"});
}
BENCHMARK(BM_StartupOneOffscreenFrameWithoutAudio)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_StartupOneOffscreenFrameColdCache(benchmark::State& state) {
    RunAgainstEmptyApp(state, {}, ProgramCache::Cold);
}
BENCHMARK(BM_StartupOneOffscreenFrameColdCache)->Iterations(10)->Unit(benchmark::kMillisecond);

// Where the time of one run goes, by the log lines that end each step (milliseconds since the
// start, means over the runs): the window and GL context, the save file and the first scene
// (to the start-up hook's first line), the first frame (to the quit notification, which the
// frame budget ends it with), and the shutdown (to the exit).
void BM_StartupSteps(benchmark::State& state) {
    Dir dir;
    const std::vector<std::string> gameRun{GYRELL_BINARY, "--offscreen", "--frames", "1", "--save-dir",
                                           (dir.path / "save").string()};
    const std::vector<std::string> marks{"OpenGL renderer:", "Init Start", "OnApplicationQuit"};
    const std::vector<std::string> env{CacheHome(dir)};
    TimeLogMarks(gameRun, marks, env);
    std::vector<double> sum(marks.size() + 1, 0);
    long runs = 0;
    for (auto _ : state) {
        std::vector<double> at = TimeLogMarks(gameRun, marks, env);
        for (double t : at)
            if (t < 0) {
                state.SkipWithError("a start-up step's log line did not come");
                return;
            }
        for (std::size_t i = 0; i < at.size(); ++i) sum[i] += at[i];
        ++runs;
    }
    if (runs == 0) return;
    auto mean = [&](std::size_t i) { return sum[i] / static_cast<double>(runs); };
    state.counters["window_ms"] = mean(0);
    state.counters["save_and_scene_ms"] = mean(1) - mean(0);
    state.counters["first_frame_ms"] = mean(2) - mean(1);
    state.counters["shutdown_ms"] = mean(3) - mean(2);
    state.counters["total_ms"] = mean(3);
}
BENCHMARK(BM_StartupSteps)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
