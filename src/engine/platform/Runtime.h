#pragma once

#include "engine/platform/FrameProfile.h"
#include "engine/platform/RuntimeOptions.h"
#include "engine/platform/Script.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Platform;
class PrefsStore;
class Scene;

// Runs the game: opens the save file, builds the first scene and steps frames until the run
// ends. Headless runs step a fixed time per frame as fast as they can; their wall clock starts
// at the given clock and moves with the frames, so a fast run sees the same dates as a real one.
//
// Step() is the frame: it calls the engine's systems by name, phase by phase, and times each
// phase into profile().
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    // A runtime over a scene the caller owns and keeps alive: no save file, window, script or
    // audio device, never started; Step() runs that scene's frames exactly as a run does, with
    // the wall clock following game time. How tests step a real frame with the time step they
    // choose; global state is theirs to reset (engine::ResetForRun and each layer's own).
    explicit Runtime(Scene& scene);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Set-up by the game before Start(): hooks run once before the first scene is built, the
    // builder places the first scene's objects, state writers add to the --dump-state snapshot.
    void AddBeforeSceneLoad(std::function<void()> hook) { mBeforeSceneLoad.push_back(std::move(hook)); }
    void SetSceneBuilder(std::function<void(Scene&)> builder) { mSceneBuilder = std::move(builder); }
    void AddStateWriter(std::string key, std::function<nlohmann::json()> writer);
    // Run at the end of a run, after the scene is gone: where the game frees what it made
    // outside the scene, in the order it chooses (never left to static destruction).
    void AddShutdownHook(std::function<void()> hook) { mShutdownHooks.push_back(std::move(hook)); }
    // A script line that could not do what it says (a tap on a control that is not there): it
    // is logged as an error, the run goes on, and it ends with exit code 3.
    void ReportScriptFailure(const std::string& message);
    bool scriptFailed() const { return mScriptFailed; }

    // The whole run: Start, frames until the end, Shutdown. Returns the process exit code: 0, or
    // 3 when a script line failed.
    int Run();

    // Opens the save file, loads the script and builds the scene. False with a message in
    // *error, and the exit code to use in *exitCode (2 for a bad script, 1 otherwise).
    bool Start(std::string* error, int* exitCode = nullptr);
    // One frame of `dt` seconds, in the fixed phase order.
    void Step(double dt);
    // Quit notification, final flush of the save file, state dump, scene teardown. A flush or
    // dump that fails makes ExitCode() 1.
    void Shutdown();
    // 0 for a run whose save and state dump reached the disk, 1 otherwise.
    int ExitCode() const { return mExitCode; }

    // Platform notifications, delivered at the start of the next frame.
    void QueueFocus(bool hasFocus);
    void QueuePause(bool paused);
    // Set from a signal handler: ends the run after the current frame.
    static void RequestStopFromSignal();
    static void InstallSignalHandlers();

    bool ShouldStop() const;
    Scene& scene() { return *mScene; }
    PrefsStore& prefs() { return *mPrefs; }
    // The window platform; null in headless runs.
    Platform* platform() { return mPlatform.get(); }
    const FrameProfile& profile() const { return mProfile; }
    const RuntimeOptions& options() const { return mOptions; }
    nlohmann::json DumpState() const;

private:
    void RunScriptCommands();
    void DeliverPlatformEvents();
    void RunFixedSteps();
    void AdvanceScriptWait(double dt);
    // Writes the last drawn frame; a headless run has none and says so.
    void TakeScreenshot(const std::string& path);

    struct PlatformEvent {
        enum class Kind { Focus, Pause } kind;
        bool value;
    };

    RuntimeOptions mOptions;
    std::unique_ptr<PrefsStore> mPrefs;
    std::unique_ptr<Scene> mOwnedScene;  // the run's scene; empty over a borrowed one
    Scene* mScene = nullptr;
    std::vector<std::function<void()>> mBeforeSceneLoad;
    std::function<void(Scene&)> mSceneBuilder;
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> mStateWriters;
    std::vector<std::function<void()>> mShutdownHooks;
    bool mScriptFailed = false;
    std::unique_ptr<Platform> mPlatform;
    std::vector<std::string> mPendingScreenshots;
    std::vector<ScriptCommand> mScript;
    std::size_t mScriptPos = 0;
    double mScriptWaitLeft = 0;      // seconds of the current `wait`
    long long mScriptFramesLeft = 0; // frames of the current `frames`
    bool mScriptWaiting = false;
    bool mHasScript = false;
    std::vector<PlatformEvent> mEvents;
    double mFixedAccumulator = 0;
    FrameProfile mProfile;
    bool mStarted = false;
    bool mAudioBegun = false;  // the audio device's opening has been started
    bool mShutDown = false;
    int mExitCode = 0;
    static inline std::atomic<bool> sSignalStop{false};
};

} // namespace engine
