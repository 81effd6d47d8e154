#include "engine/platform/Runtime.h"

#include "engine/core/Application.h"
#include "engine/core/FilePrefetch.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/animation/AnimationDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/EngineReset.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProcessExit.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Font.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

void OnStopSignal(int) { Runtime::RequestStopFromSignal(); }

// Headless and offscreen runs step a fixed --dt per frame with a wall clock that follows game
// time, so their frames (and screenshots) are the same on every run.
bool FixedStep(const RuntimeOptions& options) { return options.headless || options.offscreen; }

} // namespace

Runtime::Runtime(RuntimeOptions options) : mOptions(std::move(options)) {}

Runtime::Runtime(Scene& scene) : mScene(&scene) { mOptions.headless = true; }

Runtime::~Runtime() {
    if (mStarted && !mShutDown) Shutdown();
}

void Runtime::AddStateWriter(std::string key, std::function<nlohmann::json()> writer) {
    mStateWriters.emplace_back(std::move(key), std::move(writer));
}

void Runtime::RequestStopFromSignal() { sSignalStop.store(true); }

void Runtime::InstallSignalHandlers() {
    // Every signal that would end the process by default ends the run the normal way instead:
    // quit notification, saved progress, exit 0. A closed terminal (HUP) is a quit like TERM.
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) sigaction(signal, &stop, nullptr);
    // A write to a closed pipe (a log reader that went away) fails the write, not the game.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool Runtime::Start(std::string* error, int* exitCode) {
    auto fail = [&](std::string message, int code) {
        if (error) *error = std::move(message);
        if (exitCode) *exitCode = code;
        return false;
    };
    // A bad script stops the run before anything is touched.
    if (!mOptions.script.empty()) {
        std::string why;
        auto script = LoadScript(mOptions.script, &why);
        if (!script) return fail(why, 2);
        mScript = std::move(*script);
        mHasScript = true;
    }

    // The run starts from empty engine state before the window opens, so what opening it
    // learns (the screen's size, rate and density) stays for the run.
    ResetForRun();
    // The resource roots come first: the window run reads files ahead by them.
    Resources::SetRoot(mOptions.assetsDir);
    // Sounds and other generated assets sit beside the binary.
    std::error_code exeError;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", exeError);
    if (!exeError) Resources::AddSearchRoot(exe.parent_path() / "generated-assets");
    std::string why;
    if (!mOptions.headless) {
        // Offscreen runs draw with a real GL context through SDL's display-less video driver.
        if (mOptions.offscreen) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            // Offscreen runs make pictures for tests and tools: no sound card needed.
            setenv("SDL_AUDIODRIVER", "dummy", 0);
        }
        mPlatform = CreateWindowPlatform(mOptions, &why);
        if (!mPlatform || !mPlatform->Init(mOptions, &why)) return fail(why, 1);
        // The first frame's largest files are read on a worker while the save and the first
        // scene are made. Not while the window opens: the driver's loading maps memory all the
        // while, and its mappings and the reader's page faults only wait on each other.
        std::vector<std::filesystem::path> ahead = Font::InterfaceFiles();
        if (auto atlas = Resources::Locate(Sprites::kGameAtlas, {".rgba"})) ahead.push_back(*atlas);
        FilePrefetch::Start(std::move(ahead));
    }
    mPrefs = PrefsStore::Open(mOptions.saveDir, &why);
    if (!mPrefs) return fail(why, 1);
    PlayerPrefs::Bind(mPrefs.get());

    Application::SetHeadless(mOptions.headless);
    Application::SetPlatform(mOptions.platform);
    Application::SetDeveloperConfig(mOptions.developer);
    if (mOptions.appVersion) Application::SetVersion(*mOptions.appVersion);
    Application::SetPersistentDataPath(mOptions.saveDir.string());

    std::error_code ec;
    if (!std::filesystem::is_directory(mOptions.assetsDir, ec))
        Log::Error("assets folder not found: " + mOptions.assetsDir.string() + " (start with --assets DIR)");

    if (FixedStep(mOptions)) {
        DateTime start = mOptions.clock ? *mOptions.clock : WallClock::Now();
        WallClock::SetTestClock(start);
    }
    // A stop requested by a signal during the start is kept: the run ends before its first frame.

    for (auto& hook : mBeforeSceneLoad) hook();
    mOwnedScene = std::make_unique<Scene>();
    mScene = mOwnedScene.get();
    if (mSceneBuilder) mSceneBuilder(*mScene);
    mStarted = true;
    return true;
}

void Runtime::QueueFocus(bool hasFocus) { mEvents.push_back({PlatformEvent::Kind::Focus, hasFocus}); }
void Runtime::QueuePause(bool paused) { mEvents.push_back({PlatformEvent::Kind::Pause, paused}); }

void Runtime::RunScriptCommands() {
    while (!mScriptWaiting && mScriptPos < mScript.size()) {
        const ScriptCommand& c = mScript[mScriptPos++];
        switch (c.kind) {
        case ScriptCommand::Kind::Wait:
            mScriptWaitLeft = c.seconds;
            mScriptFramesLeft = 0;
            mScriptWaiting = c.seconds > 0;
            break;
        case ScriptCommand::Kind::Frames:
            mScriptFramesLeft = c.frames;
            mScriptWaitLeft = 0;
            mScriptWaiting = c.frames > 0;
            break;
        // Focus and pause reach the game at once, so a `clock +S` right after them is time
        // spent away rather than time that passed before the player left.
        case ScriptCommand::Kind::Focus:
            QueueFocus(c.flag);
            DeliverPlatformEvents();
            break;
        case ScriptCommand::Kind::Pause:
            QueuePause(c.flag);
            DeliverPlatformEvents();
            break;
        case ScriptCommand::Kind::Clock: WallClock::Advance(c.seconds); break;
        case ScriptCommand::Kind::Quit: Application::Quit(); break;
        case ScriptCommand::Kind::Drag:
            Input::BeginScriptedDrag({static_cast<float>(c.x1), static_cast<float>(c.y1)},
                                     {static_cast<float>(c.x2), static_cast<float>(c.y2)}, c.seconds);
            break;
        case ScriptCommand::Kind::Key: Input::TapKey(c.key); break;
        case ScriptCommand::Kind::Screenshot:
            // Taken after this frame is drawn.
            mPendingScreenshots.push_back(c.path);
            break;
        case ScriptCommand::Kind::Tap:
        case ScriptCommand::Kind::Hold:
            // Pressed through the real pointer path, at the control's centre or the point.
            if (!RunTapCommand(c)) ReportScriptFailure("script line " + std::to_string(c.line) + ": no control " + c.path);
            break;
        default:
            Log::Warning("script line " + std::to_string(c.line) + ": this command has no handler in this run");
            break;
        }
    }
}

void Runtime::DeliverPlatformEvents() {
    std::vector<PlatformEvent> events = std::move(mEvents);
    mEvents.clear();
    for (const PlatformEvent& e : events) {
        if (e.kind == PlatformEvent::Kind::Focus) {
            Application::SetFocused(e.value);
            mScene->SendFocus(e.value);
        } else {
            Application::SetPaused(e.value);
            mScene->SendPause(e.value);
        }
    }
}

void Runtime::RunFixedSteps() {
    mFixedAccumulator += Time::deltaTime();
    mProfile.fixedStepCount = 0;
    PhysicsWorld* world = PhysicsWorld::Find(*mScene);
    while (mFixedAccumulator >= Time::kFixedDeltaTime) {
        // The step ends with the trigger notifications of its contacts.
        if (world) world->Step(Time::kFixedDeltaTime);
        mFixedAccumulator -= Time::kFixedDeltaTime;
        ++mProfile.fixedStepCount;
    }
}

void Runtime::Step(double dt) {
    FrameTimer timer(mProfile);
    Time::BeginFrame(dt);
    if (FixedStep(mOptions)) WallClock::Advance(dt);

    // 1. Platform events: script input, window events, focus and pause notifications; the audio
    // device once its worker has opened it.
    timer.Begin(FramePhase::Events);
    AudioSystem::Update();
    RunScriptCommands();
    if (mPlatform) mPlatform->PollEvents(*this);
    DeliverPlatformEvents();

    // 1b. Interface: this frame's pointer events reach the topmost control under the pointer.
    timer.Begin(FramePhase::Interface);
    EventSystem::Current().Process();

    // 2. Fixed steps: physics steps of fixedDeltaTime while the accumulated game time allows.
    timer.Begin(FramePhase::FixedSteps);
    RunFixedSteps();

    // 3. Start of components that have not started, then Update of every active component.
    timer.Begin(FramePhase::Update);
    mScene->StartAndUpdate();

    // 4. Routines waiting for the next frame or for time, then tweens, then animations.
    timer.Begin(FramePhase::Routines);
    RoutineScheduler::Instance().ResumeFrame();
    timer.Begin(FramePhase::Tweens);
    TweenManager::Instance().Update();
    timer.Begin(FramePhase::Animation);
    AnimationDriver::AdvanceAll();

    // 5. LateUpdate.
    timer.Begin(FramePhase::LateUpdate);
    mScene->LateUpdate();

    // 6. Render: scene cameras by depth, then the screen passes (the interface canvases), then
    // the overlay pass. Headless draws nothing; the overlay pass still runs so its components
    // behave the same.
    timer.Begin(FramePhase::Render);
    if (mPlatform) mPlatform->Render(*mScene);
    else mScene->SendGUI();

    // 7. End-of-frame routines, input moved on to the next frame, the canvases' layouts
    // forgotten, deferred destroys.
    timer.Begin(FramePhase::EndOfFrame);
    RoutineScheduler::Instance().ResumeEndOfFrame();
    Input::EndFrame();
    Canvas::ForgetLayouts();
    mScene->FlushDestroys();
    timer.End();

    for (const std::string& path : mPendingScreenshots) TakeScreenshot(path);
    mPendingScreenshots.clear();
    if (mPlatform) mPlatform->Present();
    // The audio device opens on a worker once the first frame is shown (the Events phase takes it
    // when it is there): loading SDL_mixer holds the dynamic loader, which the first frame's
    // driver and thread start-up wait on.
    if (mStarted && !mAudioBegun) {
        mAudioBegun = true;
        AudioSystem::BeginOpen();
    }
    // Write-behind: a crash or kill costs at most a few seconds of progress. Fixtures that step
    // frames without a started run have no save file of the runtime's.
    if (mPrefs) mPrefs->AdvanceWriteBehind(Time::unscaledDeltaTime());
    AdvanceScriptWait(dt);
}

void Runtime::AdvanceScriptWait(double dt) {
    // Script waits count the frames that have run.
    if (!mScriptWaiting) return;
    if (mScriptFramesLeft > 0) mScriptWaiting = --mScriptFramesLeft > 0;
    else mScriptWaiting = (mScriptWaitLeft -= dt) > 1e-9;
}

void Runtime::TakeScreenshot(const std::string& path) {
    if (mPlatform) mPlatform->Screenshot(path);
    else Log::Warning("screenshot " + path + " skipped: a headless run draws nothing (use --offscreen)");
}

bool Runtime::ShouldStop() const {
    if (sSignalStop.load() || Application::isQuitRequested()) return true;
    if (mOptions.frames && Time::frameCount() >= *mOptions.frames) return true;
    if (mOptions.seconds && Time::unscaledTimeAsDouble() + 1e-9 >= *mOptions.seconds) return true;
    bool budget = mOptions.frames || mOptions.seconds;
    if (mHasScript && !budget && !mScriptWaiting && mScriptPos >= mScript.size()) return true;
    return false;
}

nlohmann::json Runtime::DumpState() const {
    nlohmann::json state;
    state["frameCount"] = Time::frameCount();
    state["gameTime"] = Time::timeAsDouble();
    state["unscaledTime"] = Time::unscaledTimeAsDouble();
    state["frameProfile"] = mProfile.ToJson();
    for (const auto& [key, writer] : mStateWriters) state[key] = writer();
    return state;
}

void Runtime::Shutdown() {
    if (!mStarted || mShutDown) return;
    mShutDown = true;
    // The exit screenshot shows the last frame as it was, before the quit notification.
    if (!mOptions.screenshot.empty()) {
        if (mPlatform) mPlatform->Render(*mScene);
        TakeScreenshot(mOptions.screenshot.string());
    }
    // The quit notification first, so the game saves; then the store's last flush.
    mScene->SendQuit();
    // A save that did not reach the disk is a failed run, whatever else went well.
    if (!mPrefs->Save()) mExitCode = 1;
    if (!mOptions.dumpState.empty()) {
        std::ofstream out(mOptions.dumpState);
        if (out) {
            out << DumpState().dump(2) << '\n';
            out.close();
        }
        if (!out) {
            Log::Error("cannot write the state dump to " + mOptions.dumpState.string() + ": " +
                       std::strerror(errno));
            mExitCode = 1;
        }
    }
    mScene = nullptr;
    mOwnedScene.reset();
    for (auto& hook : mShutdownHooks) hook();
    RoutineScheduler::Instance().Clear();
    PlayerPrefs::Bind(nullptr);
    mPrefs.reset();
    AudioSystem::CloseForExit();
    // A process that ends with the run leaves its window and GL context to the system: taking
    // them down would only wait for the driver to finish a frame nobody will see.
    if (!mOptions.processEndsWithRun || kLeakCheckAtExit) mPlatform.reset();
    FilePrefetch::Reset();
    Log::FlushRepeats();
}

int Runtime::Run() {
    std::string error;
    int code = 1;
    if (!Start(&error, &code)) {
        Log::Error(error);
        return code;
    }
    auto next = Clock::now();
    double last = mPlatform ? mPlatform->NowSeconds() : 0;
    while (!ShouldStop()) {
        if (mPlatform && !FixedStep(mOptions)) {
            // A window steps by the real time that passed, within reason after a stall.
            double now = mPlatform->NowSeconds();
            Step(std::clamp(now - last, 0.0, 0.25));
            last = now;
            continue;
        }
        Step(mOptions.dt);
        if (mOptions.realtime) {
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(mOptions.dt));
            std::this_thread::sleep_until(next);
        }
    }
    Shutdown();
    // A save that did not reach the disk outweighs a failed script check.
    if (mExitCode != 0) return mExitCode;
    return mScriptFailed ? 3 : 0;
}

void Runtime::ReportScriptFailure(const std::string& message) {
    Log::Error(message);
    mScriptFailed = true;
}

} // namespace engine
