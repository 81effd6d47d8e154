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

// The real game, headless, in this process: the launcher installed into a runtime over a fresh
// save folder of its own and the shipped assets, started and ready for frames of 1/60 s. The
// wall clock starts at `clock` (and then follows game time) or, without one, is the system's.
// Shut down (saving) at the latest when the object dies.
class InProcessGame {
public:
    static constexpr engine::DateTime kDay{2026, 12, 20, 10, 0, 0};
    static constexpr double kFrame = 1.0 / 60;

    explicit InProcessGame(std::optional<engine::DateTime> clock = kDay) {
        engine::Log::SetStderrEnabled(false);
        engine::RuntimeOptions options;
        options.headless = true;
        options.saveDir = saveDir();
        options.assetsDir = GYRELL_SOURCE_DIR "/assets";
        options.clock = clock;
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
    std::filesystem::path saveDir() const { return mDir / "save"; }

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
    TempDir mDir;
    std::unique_ptr<engine::Runtime> mRuntime;
    std::string mError;
    bool mStarted = false;
    bool mShutDown = false;
};
