// gyrell: the game, and the same binary headless for tests, benchmarks and balance runs.

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/platform/ProcessExit.h"
#include "engine/platform/Runtime.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <string>
#include <string_view>

namespace {

// A number of seconds in [low, high] (low excluded when `lowIncluded` is false), or the reason it
// is not, naming the range.
std::string CheckSeconds(const std::string& text, double low, bool lowIncluded, double high) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        // The whole text must be the number: "5s" stops after one character and is refused. "nan"
        // fails too, as every comparison with it is false. An empty result means the value is
        // accepted.
        if (used == text.size() && (lowIncluded ? v >= low : v > low) && v <= high) return {};
    } catch (const std::exception&) {
    }
    // Text that is no number and numbers out of range both end here, with the wording matched to
    // whether the lower bound itself is allowed.
    if (lowIncluded) return fmt::format("expected seconds from {:g} to {:g}, got '{}'", low, high, text);
    return fmt::format("expected seconds greater than {:g} and at most {:g}, got '{}'", low, high, text);
}

// The game's tables, which a folder given with --assets must hold.
constexpr const char* kRequiredTables[] = {"Gyrell/Refdata/Factory.txt", "Gyrell/Refdata/Hero.txt",
                                           "Gyrell/Refdata/Layout.txt"};

// "WxH" window sizes in screen points, each side 64 to 16384 ("540x960").
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    auto cut = text.find('x');
    // Both sides need at least one character, and 11 is the longest valid text: five digits, the x
    // and five digits.
    if (cut == std::string::npos || cut == 0 || cut + 1 >= text.size() || text.size() > 11) return false;
    auto side = [](std::string_view digits, int& out) {
        // Five digits at most keep the sum at 99999 or below, so the int cannot overflow. A second
        // x, as in "64x64x64", is refused as a non-digit.
        if (digits.empty() || digits.size() > 5) return false;
        int v = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        if (v < 64 || v > 16384) return false;
        out = v;
        return true;
    };
    std::string_view view(text);
    // The width is written before the height is looked at, so after a false result it may already
    // be changed: "540x10" sets 540 and then fails.
    return side(view.substr(0, cut), width) && side(view.substr(cut + 1), height);
}

} // namespace

// Collects the command line into locals, checks it, copies it into the runtime options, then
// installs and runs the game. A bad command line or a log file that cannot be opened ends with
// code 2; help and version end with 0; otherwise the code comes from Run.
int main(int argc, char** argv) {
    // First of all, so a signal at any moment of the start is a clean, saved exit.
    engine::Runtime::InstallSignalHandlers();

    CLI::App app{"Gyrell: balls roll, coins flow, three of a kind merge into one."};
    app.set_version_flag("--version", "gyrell " GYRELL_VERSION);

    engine::RuntimeOptions options;
    std::string saveDir, assetsDir, clock, script, logFile, appVersion, platform = "desktop", dumpState;
    std::string window, screenshot;
    // Starting from the options' own step lets the plain copy after parsing keep the default when
    // --dt is not given.
    double seconds = 0, dt = options.dt;
    long long frames = 0;

    auto* headlessOpt = app.add_flag("--headless", options.headless, "No window, no audio device, fixed time step");
    auto* offscreenOpt = app.add_flag("--offscreen", options.offscreen,
                                      "Render with a real GL context but no display (tests, screenshots)");
    offscreenOpt->excludes(headlessOpt);
    app.add_option("--window", window, "Window size in screen points, WxH (default 540x960)")
        ->check([](const std::string& text) {
            // The check only judges the text, so the sizes go to throwaway variables; the real
            // ones are read after parsing. CLI11 takes an empty string as success and any other as
            // the error message.
            int w = 0, h = 0;
            return ParseWindowSize(text, w, h) ? std::string()
                                               : "expected WxH with sides from 64 to 16384, got '" + text + "'";
        });
    app.add_flag("--gles", options.gles, "Ask for OpenGL ES 3.0 instead of OpenGL 3.3 core");
    app.add_option("--screenshot", screenshot, "Write the last frame as PNG at exit");
    // An empty folder name must not quietly mean the player's real save.
    auto nonEmpty = [](const std::string& text) { return text.empty() ? std::string("expected a folder, got ''") : ""; };
    app.add_option("--save-dir", saveDir, "Save folder (default $XDG_DATA_HOME/gyrell)")->check(nonEmpty);
    app.add_option("--assets", assetsDir, "Assets folder (default: beside the binary)")
        ->check(nonEmpty)
        ->check([](const std::string& text) {
            for (const char* table : kRequiredTables) {
                std::error_code ec;
                // The error_code form does not throw: a path that cannot be examined counts as a
                // missing table. The first one missing is the one named.
                if (!std::filesystem::is_regular_file(std::filesystem::path(text) / table, ec)) {
                    return fmt::format("the folder '{}' holds no game tables ({} is missing)", text, table);
                }
            }
            return std::string();
        });
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of game time")
                           ->check([](const std::string& text) {
                               // Zero itself is refused, so a time limit always lets some game
                               // time pass.
                               return CheckSeconds(text, 0, false, engine::kMaxRunSeconds);
                           });
    auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames")->check([](const std::string& text) {
        long long n = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // from_chars must consume the whole text, so "10x" is refused, as is "+10", since it takes
        // no plus sign. A number too large for long long sets ec.
        if (ec == std::errc() && end == text.data() + text.size() && n >= 1 && n <= engine::kMaxRunFrames) return std::string();
        return fmt::format("expected a whole number of frames from 1 to {}, got '{}'", engine::kMaxRunFrames, text);
    });
    secondsOpt->excludes(framesOpt);
    app.add_option("--dt", dt, "Headless frame step in seconds (default 1/60)")->check([](const std::string& text) {
        // Here the lower bound is allowed, unlike for --seconds.
        return CheckSeconds(text, engine::kMinFrameStep, true, engine::kMaxFrameStep);
    });
    app.add_option("--clock", clock, "Headless wall clock start, local time YYYY-MM-DDTHH:MM:SS")
        ->check([](const std::string& text) {
            engine::DateTime t;
            return engine::ParseClockOption(text, t) ? std::string()
                                                     : "expected YYYY-MM-DDTHH:MM:SS, got '" + text + "'";
        });
    app.add_option("--script", script, "Run the commands of a script file")->check(CLI::ExistingFile);
    app.add_option("--log", logFile, "Also write the log to a file");
    app.add_option("--app-version", appVersion, "Version the game reports (default: the build's)");
    app.add_option("--platform", platform, "Platform the game behaves as")
        ->check(CLI::IsMember({"android", "ios", "desktop"}));
    app.add_option("--dump-state", dumpState, "Write a JSON snapshot of the game at exit");
    app.add_flag("--realtime", options.realtime, "Pace headless frames to the real clock");
    app.add_flag("--dev", options.developer, "The developer configuration");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        // CLI11 reports --help and --version by exception as well, and exit returns 0 for those
        // after printing. Real mistakes have various codes of its own, folded into 2 here.
        return code == 0 ? 0 : 2;
    }

    options.saveDir = saveDir.empty() ? engine::DefaultSaveDir() : std::filesystem::path(saveDir);
    options.assetsDir = assetsDir.empty() ? engine::DefaultAssetsDir() : std::filesystem::path(assetsDir);
    // The option converts to true only if it was given, so the zeros in seconds and frames are not
    // taken for limits.
    if (*secondsOpt) options.seconds = seconds;
    if (*framesOpt) options.frames = frames;
    options.dt = dt;
    if (!clock.empty()) {
        engine::DateTime t;
        // The result needs no test, because the option's check accepted this same text with this
        // same parser.
        engine::ParseClockOption(clock, t);
        options.clock = t;
    }
    options.script = script;
    options.logFile = logFile;
    if (!appVersion.empty()) options.appVersion = appVersion;
    // The names that can arrive here are limited by the IsMember check above; without the option
    // it is "desktop".
    engine::ParsePlatformOption(platform, options.platform);
    options.dumpState = dumpState;
    // With no --window the sizes already in the options stay as they are.
    if (!window.empty()) ParseWindowSize(window, options.windowWidth, options.windowHeight);
    options.screenshot = screenshot;
    options.processEndsWithRun = true;

    // Opened before the runtime is built, so a bad path ends the program before the game starts.
    // The message goes to stderr because there is no log file to hold it.
    if (!logFile.empty() && !engine::Log::OpenFile(logFile)) {
        std::cerr << "gyrell: cannot open the log file " << logFile << "\n";
        return 2;
    }

    // The options must be complete by now, as the runtime receives them at construction, and the
    // game has to be installed before Run.
    engine::Runtime runtime(options);
    InstallGame(runtime);
    engine::Log::Info("Save folder: " + options.saveDir.string());
    const int code = runtime.Run();
    engine::EndProcess(code);
}
