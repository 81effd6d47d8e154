// gyrell: the game, and the same binary headless for tests, benchmarks and balance runs.

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// CLI11 validators that turn a bad value into a usage error (exit code 2).
struct PositiveSeconds : CLI::Validator {
    PositiveSeconds() {
        name_ = "SECONDS>0";
        func_ = [](const std::string& text) {
            try {
                std::size_t used = 0;
                double v = std::stod(text, &used);
                if (used == text.size() && v > 0 && v < 1e9) return std::string();
            } catch (const std::exception&) {
            }
            return "expected a positive number of seconds, got '" + text + "'";
        };
    }
};

// "WxH" window sizes in screen points, each side 64 to 16384 ("540x960").
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    auto cut = text.find('x');
    if (cut == std::string::npos || cut == 0 || cut + 1 >= text.size() || text.size() > 11) return false;
    auto side = [](std::string_view digits, int& out) {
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
    return side(view.substr(0, cut), width) && side(view.substr(cut + 1), height);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Gyrell: balls roll, coins flow, three of a kind merge into one."};
    app.set_version_flag("--version", "gyrell " GYRELL_VERSION);

    engine::RuntimeOptions options;
    std::string saveDir, assetsDir, clock, script, logFile, appVersion, platform = "desktop", dumpState;
    std::string window, screenshot;
    double seconds = 0, dt = options.dt;
    long long frames = 0;

    auto* headlessOpt = app.add_flag("--headless", options.headless, "No window, no audio device, fixed time step");
    auto* offscreenOpt = app.add_flag("--offscreen", options.offscreen,
                                      "Render with a real GL context but no display (tests, screenshots)");
    offscreenOpt->excludes(headlessOpt);
    app.add_option("--window", window, "Window size in screen points, WxH (default 540x960)")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            return ParseWindowSize(text, w, h) ? std::string()
                                               : "expected WxH with sides from 64 to 16384, got '" + text + "'";
        });
    app.add_flag("--gles", options.gles, "Ask for OpenGL ES 3.0 instead of OpenGL 3.3 core");
    app.add_option("--screenshot", screenshot, "Write the last frame as PNG at exit");
    app.add_option("--save-dir", saveDir, "Save folder (default $XDG_DATA_HOME/gyrell)");
    app.add_option("--assets", assetsDir, "Assets folder (default: beside the binary)");
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(PositiveSeconds());
    auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    secondsOpt->excludes(framesOpt);
    app.add_option("--dt", dt, "Headless frame step in seconds (default 1/60)")->check(PositiveSeconds());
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
        return code == 0 ? 0 : 2;
    }

    options.saveDir = saveDir.empty() ? engine::DefaultSaveDir() : std::filesystem::path(saveDir);
    options.assetsDir = assetsDir.empty() ? engine::DefaultAssetsDir() : std::filesystem::path(assetsDir);
    if (*secondsOpt) options.seconds = seconds;
    if (*framesOpt) options.frames = frames;
    options.dt = dt;
    if (!clock.empty()) {
        engine::DateTime t;
        engine::ParseClockOption(clock, t);
        options.clock = t;
    }
    options.script = script;
    options.logFile = logFile;
    if (!appVersion.empty()) options.appVersion = appVersion;
    engine::ParsePlatformOption(platform, options.platform);
    options.dumpState = dumpState;
    if (!window.empty()) ParseWindowSize(window, options.windowWidth, options.windowHeight);
    options.screenshot = screenshot;

    if (!logFile.empty() && !engine::Log::OpenFile(logFile)) {
        std::cerr << "gyrell: cannot open the log file " << logFile << "\n";
        return 2;
    }

    engine::Runtime runtime(options);
    engine::Runtime::InstallSignalHandlers();
    InstallGame(runtime);
    engine::Log::Info("Save folder: " + options.saveDir.string());
    return runtime.Run();
}
