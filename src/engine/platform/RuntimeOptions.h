#pragma once

#include "engine/core/Application.h"
#include "engine/core/WallClock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Bounds of the run's time options. A frame step below the minimum would take forever to reach
// any time; above the maximum one frame costs a quarter second of physics catching up. Run and
// script durations share one bound so a typo cannot ask for centuries.
inline constexpr double kMinFrameStep = 1e-4;   // seconds
inline constexpr double kMaxFrameStep = 1.0;    // seconds
inline constexpr double kMaxRunSeconds = 1e9;   // --seconds, script wait and clock
inline constexpr std::int64_t kMaxRunFrames = 1'000'000'000'000;  // --frames, script frames

// Everything the command line can set about a run.
struct RuntimeOptions {
    bool headless = false;
    std::filesystem::path saveDir;
    std::filesystem::path assetsDir;
    std::optional<double> seconds;        // stop after this much game time...
    std::optional<std::int64_t> frames;   // ...or after this many frames
    double dt = 1.0 / 60.0;               // headless frame step, seconds
    std::optional<DateTime> clock;        // headless wall clock start (local time)
    std::filesystem::path script;
    std::filesystem::path logFile;
    std::optional<std::string> appVersion;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::filesystem::path dumpState;
    bool realtime = false;                // pace headless frames to the clock
    bool developer = false;               // the developer configuration (--dev)
    bool offscreen = false;               // a real GL context without a display (SDL offscreen driver)
    bool gles = false;                    // ask for OpenGL ES 3.0 instead of OpenGL 3.3 core
    int windowWidth = 540;                // window size in screen points (portrait by default)
    int windowHeight = 960;
    std::filesystem::path screenshot;     // the last frame as PNG, written at exit
    // The process ends right after the run (EndProcess): the shutdown leaves the window and the GL
    // context to the system instead of taking them down.
    bool processEndsWithRun = false;
};

// $XDG_DATA_HOME/gyrell, else ~/.local/share/gyrell, else ./gyrell-save.
std::filesystem::path DefaultSaveDir();
// The assets folder beside the running binary.
std::filesystem::path DefaultAssetsDir();
// "YYYY-MM-DDTHH:MM:SS" as a date-time; false on anything else (or an impossible date).
bool ParseClockOption(const std::string& text, DateTime& out);

} // namespace engine
