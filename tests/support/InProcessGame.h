#pragma once

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Runtime.h"
#include "support/TempDir.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The real game, headless, in this process: the launcher installed into a runtime over a save
// folder and assets folder, started and ready for frames of 1/60 s. Shut down (saving) at the
// latest when the object dies.
class InProcessGame {
public:
    static constexpr engine::DateTime kDay{2026, 12, 20, 10, 0, 0};
    static constexpr double kFrame = 1.0 / 60;

    struct Options {
        // The wall clock starts here (and then follows game time); without one it is the system's.
        std::optional<engine::DateTime> clock = kDay;
        // Empty: a fresh folder of the game's own. A chosen folder outlives the game, so games
        // booted one after the other can restart over the same save.
        std::filesystem::path saveDir;
        std::filesystem::path assetsDir = GYRELL_SOURCE_DIR "/assets";
        bool developer = false;  // the developer flag of the command line
        std::optional<std::string> appVersion;  // the version the application reports, if any
    };

    explicit InProcessGame(std::optional<engine::DateTime> clock = kDay) : InProcessGame(WithClock(clock)) {}
    explicit InProcessGame(const Options& chosen) {
        engine::Log::SetStderrEnabled(false);
        mSaveDir = chosen.saveDir.empty() ? mDir / "save" : chosen.saveDir;
        engine::RuntimeOptions options;
        options.headless = true;
        options.saveDir = mSaveDir;
        options.assetsDir = chosen.assetsDir;
        options.clock = chosen.clock;
        options.developer = chosen.developer;
        options.appVersion = chosen.appVersion;
        mRuntime = std::make_unique<engine::Runtime>(options);
        InstallGame(*mRuntime);
        mStarted = mRuntime->Start(&mError);
    }
    ~InProcessGame() { Shutdown(); }
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    bool started() const { return mStarted; }
    // Why the game did not start.
    const std::string& error() const { return mError; }
    engine::Runtime& runtime() { return *mRuntime; }
    const std::filesystem::path& saveDir() const { return mSaveDir; }

    void Step(double dt = kFrame) { mRuntime->Step(dt); }
    void Run(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    // Frames until `done` holds after one; false once `limit` seconds of game time have run.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += kFrame) {
            Step();
            if (done()) return true;
        }
        return false;
    }
    // The game's quit: it saves. Once; later calls do nothing.
    void Shutdown() {
        if (mStarted && !mShutDown) mRuntime->Shutdown();
        mShutDown = true;
    }

private:
    static Options WithClock(std::optional<engine::DateTime> clock) {
        Options options;
        options.clock = clock;
        return options;
    }

    TempDir mDir;
    std::filesystem::path mSaveDir;
    std::unique_ptr<engine::Runtime> mRuntime;
    std::string mError;
    bool mStarted = false;
    bool mShutDown = false;
};
