// What the window platform turns OS events into, with events pushed into SDL's queue.

#include "OffscreenFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/PlatformInput.h"
#include "engine/platform/Runtime.h"
#include "engine/render/ImageFile.h"
#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <SDL2/SDL.h>

#include <sstream>

namespace {

// Turns each callback into one string in a single vector, so a test compares kinds, values and
// order with one equality check. A left press at (10, 940) is stored as "down0@10,940".
struct RecordingSink : engine::PlatformInputSink {
    void OnPointerMove(float x, float y) override { Add("move", x, y); }
    void OnPointerButton(int button, bool down, float x, float y) override {
        Add(std::string(down ? "down" : "up") + std::to_string(button), x, y);
    }
    void OnTouch(std::int64_t finger, engine::TouchPhase phase, float x, float y) override {
        Add("touch" + std::to_string(finger) + "/" + std::to_string(static_cast<int>(phase)), x, y);
    }
    // Keys carry no position, so this skips Add: "Z+" is Z going down, "Space-" is Space coming
    // up. The last flag is dropped and cannot affect a comparison.
    void OnKey(std::string_view name, bool down, bool) override {
        events.push_back(std::string(name) + (down ? "+" : "-"));
    }
    void OnInputLost() override { events.push_back("lost"); }
    // Default stream formatting prints a whole float without decimals, 940.0f as "940", which is
    // why the expected strings can hold plain integers.
    void Add(const std::string& what, float x, float y) {
        std::ostringstream out;
        out << what << "@" << x << "," << y;
        events.push_back(out.str());
    }
    std::vector<std::string> events;
};

// Both callbacks append to one list, so a test sees how focus and pause calls interleave, not just
// how many of each arrived.
struct FocusProbe : engine::Component {
    void OnApplicationFocus(bool focus) override { calls.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    std::vector<std::string> calls;
};

class PlatformEventsTest : public OffscreenTest {
protected:
    // The base set-up can return with no platform, and a skip raised there does not return from
    // this override, hence the null check. The flush drops events already queued, such as those
    // from opening the window, so the sink records just what the test pushes.
    void SetUp() override {
        OffscreenTest::SetUp();
        if (!platform) return;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine::SetPlatformInputSink(&sink);
    }
    // The sink is a member of the fixture, so the global pointer to it has to be cleared before
    // the fixture is destroyed. The quit request is process-wide too and would otherwise carry
    // over into the next test.
    void TearDown() override {
        engine::SetPlatformInputSink(nullptr);
        engine::Application::ClearQuitRequest();
        OffscreenTest::TearDown();
    }
    // Builds a window event addressed to the fixture's own window by its id. SDL copies the event
    // into its queue, so the local may go out of scope straight after the push.
    void PushWindow(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.windowID = platform->windowId();
        SDL_PushEvent(&e);
    }
    RecordingSink sink;
};

// Follows window events through PollEvents into three places: the Application flags, the input
// sink and a component in the scene. The fixture's platform supplies the events, while the runtime
// receiving them is headless.
TEST_F(PlatformEventsTest, FocusMinimiseAndCloseReachTheRuntimeOnce) {
    TempDir dir;
    engine::RuntimeOptions options;
    options.headless = true;
    options.saveDir = dir.path();
    options.assetsDir = dir.path();
    engine::Runtime runtime(options);
    FocusProbe* probe = nullptr;
    runtime.SetSceneBuilder(
        [&](engine::Scene& scene) { probe = &scene.CreateObject("Probe").AddComponent<FocusProbe>(); });
    std::string error;
    ASSERT_TRUE(runtime.Start(&error)) << error;
    engine::SetPlatformInputSink(&sink);  // the runtime's start installs the game's own

    // Three events go in, yet one "lost" is expected below: neither the repeated focus loss nor
    // the minimise that follows may report lost input again.
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);  // repeated by some window systems
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    platform->PollEvents(runtime);
    runtime.Step(1.0 / 60);
    EXPECT_FALSE(engine::Application::isFocused());
    EXPECT_TRUE(engine::Application::isPaused());
    EXPECT_EQ(sink.events, std::vector<std::string>{"lost"});

    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    platform->PollEvents(runtime);
    runtime.Step(1.0 / 60);
    EXPECT_TRUE(engine::Application::isFocused());
    EXPECT_FALSE(engine::Application::isPaused());
    // Two focus losses give one "blur". The remaining calls keep the order of the pushed events,
    // so "resume" precedes "focus" because the restore was queued before the focus gain.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    // Checked before the close event is pushed, so the later true can be put down to the close and
    // not to the earlier blur or pause.
    EXPECT_FALSE(runtime.ShouldStop());
    PushWindow(SDL_WINDOWEVENT_CLOSE);
    platform->PollEvents(runtime);
    EXPECT_TRUE(runtime.ShouldStop());
    runtime.Shutdown();
}

// Window y counts down from the top and the sink's y counts up from the bottom, so in a window 960
// high y 20 becomes 960 - 20 = 940. Buttons are renumbered as well: SDL's left is reported as 0
// and its right as 1.
TEST_F(PlatformEventsTest, InputArrivesInBottomLeftPixelsAndTouchesOnlyOnce) {
    TempDir dir;
    engine::RuntimeOptions options;
    options.headless = true;
    options.saveDir = dir.path();
    engine::Runtime runtime(options);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    SDL_PushEvent(&e);
    // The same press is queued again with just its source changed. The expected list holds a
    // single "down0", so this copy has to be dropped or one touch would act twice.
    e.button.which = SDL_TOUCH_MOUSEID;  // the pointer SDL makes up from a touch
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    // Finger positions are fractions of the window: 0.5 * 540 = 270 across, and (1 - 0.25) * 960 =
    // 720 up from the bottom.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    // The bottom right corner of the window, which maps to y 960 - 960 = 0.
    e.button.x = 540;
    e.button.y = 960;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_z;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&e);
    platform->PollEvents(runtime);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"down0@10,940", "touch3/0@270,720", "up1@540,0", "Z+", "Space-"}));

    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    platform->PollEvents(runtime);
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(OffscreenTest, ScreenTakesTheDrawableSize) {
    EXPECT_EQ(engine::Screen::width(), 540);
    EXPECT_EQ(engine::Screen::height(), 960);
    EXPECT_GT(engine::Screen::refreshRate(), 0);
    EXPECT_GT(engine::Screen::dpi(), 0);
    EXPECT_FALSE(platform->glRenderer().empty());
    // The fixture's platform is released before a second one is initialised, as SDL's video state
    // is shared by the whole process.
    platform.reset();
    engine::RuntimeOptions options;
    options.offscreen = true;
    options.windowWidth = 300;
    options.windowHeight = 200;
    engine::SdlPlatform wide;
    std::string error;
    ASSERT_TRUE(wide.Init(options, &error)) << error;
    // Screen is static, so these values show that the second Init replaced the 540 by 960 checked
    // above.
    EXPECT_EQ(engine::Screen::width(), 300);
    EXPECT_EQ(engine::Screen::height(), 200);
}

TEST(SdlPlatformTest, AStartedRunLaysOutForItsWindowsOwnSize) {
    engine::Log::SetStderrEnabled(false);
    UseTestCacheHome();
    TempDir dir;
    engine::RuntimeOptions options;
    options.offscreen = true;
    // A size unlike the 540 by 960 default in both directions, so falling back to the default
    // would fail either check below.
    options.windowWidth = 768;
    options.windowHeight = 1024;
    options.saveDir = dir.path();
    options.assetsDir = dir.path();
    engine::Runtime runtime(options);
    std::string error;
    if (!runtime.Start(&error)) GTEST_SKIP() << "no GL context on this machine: " << error;
    // The interface reads the screen's size: a run that reset it after opening the window
    // laid every window out for the default portrait screen instead.
    EXPECT_EQ(engine::Screen::width(), 768);
    EXPECT_EQ(engine::Screen::height(), 1024);
    // The width is read again after a frame, since stepping must not put the default size back
    // either.
    runtime.Step(1.0 / 60);
    EXPECT_EQ(engine::Screen::width(), 768);
    runtime.Shutdown();
    engine::Log::SetStderrEnabled(true);
}

// Loading SDL_mixer holds the dynamic loader, which the first frame's driver work waits on: a
// run opens its audio device only once its first frame is shown, and its end does not wait for
// an opening still at work.
TEST(SdlPlatformTest, AStartedRunOpensItsAudioDeviceOnceTheFirstFrameIsShown) {
    engine::Log::SetStderrEnabled(false);
    UseTestCacheHome();
    TempDir dir;
    engine::RuntimeOptions options;
    options.offscreen = true;
    options.saveDir = dir.path();
    options.assetsDir = dir.path();
    // The second pass starts in the same process after a Shutdown that may have interrupted an
    // opening, so it shows that audio state left behind does not block a new one.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the first run" : "a run after one that gave its opening up");
        engine::Runtime runtime(options);
        std::string error;
        if (!runtime.Start(&error)) GTEST_SKIP() << "no GL context on this machine: " << error;
        EXPECT_FALSE(engine::AudioSystem::IsOpening() || engine::AudioSystem::IsOpen());
        runtime.Step(1.0 / 60);
        // Either state passes, because how far the opening has got by now depends on timing.
        // Before the step neither was allowed.
        EXPECT_TRUE(engine::AudioSystem::IsOpening() || engine::AudioSystem::IsOpen());
        runtime.Shutdown();
        EXPECT_FALSE(engine::AudioSystem::IsOpening() || engine::AudioSystem::IsOpen());
    }
    engine::Log::SetStderrEnabled(true);
}

TEST(SdlPlatformTest, NoDisplayIsOneClearLinePointingToHeadless) {
    engine::Log::SetStderrEnabled(false);
    // The value is copied because setenv may invalidate the pointer getenv returned. From then on
    // the pointer serves just to tell whether the variable was set.
    const char* before = std::getenv("SDL_VIDEODRIVER");
    std::string saved = before ? before : "";
    // The dummy driver is what SDL has when nothing can show a window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::RuntimeOptions options;
    engine::SdlPlatform platform;
    std::string error;
    EXPECT_FALSE(platform.Init(options, &error));
    // The message has to name the option that works without a display, and the next check keeps it
    // to a single line.
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A variable that was unset is removed again instead of being set to an empty string, so later
    // tests see the environment as it was.
    if (before) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    engine::Log::SetStderrEnabled(true);
}

// The command line of the game binary (built with the rest of the project).
class CommandLineTest : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests below can assume that
    // the binary exists.
    void SetUp() override {
        if (!std::filesystem::exists(GYRELL_BINARY)) GTEST_SKIP() << "the game binary is not built";
    }
    TempDir dir;
};

TEST_F(CommandLineTest, OffscreenRunWritesTheScreenshotAtExit) {
    std::string png = (dir / "exit.png").string();
    RunResult run =
        RunGyrell("--offscreen --frames 3 --save-dir '" + (dir / "save").string() + "' --screenshot '" + png + "'");
    // Exit code 1 together with a hint at --headless is taken as a machine without a GL context.
    // Any other failure goes on to the checks and fails the test.
    if (run.exitCode == 1 && run.Has("--headless")) GTEST_SKIP() << "no GL context: " << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Has("OpenGL renderer: ")) << run.output;
    engine::ImageData image;
    ASSERT_TRUE(engine::ReadImageFile(png, image)) << run.output;
    // No --window option was given, so the picture has the default window size.
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
}

// Exit code 2 marks a usage error, apart from the 1 seen when no context can be made. "12x900" has
// the right form and is refused for its size, the next three are malformed, and the last pairs two
// modes that exclude each other.
TEST_F(CommandLineTest, BadWindowOptionsAreUsageErrors) {
    for (const char* args :
         {"--window 12x900", "--window 540", "--window 540x960x2", "--window x960", "--headless --offscreen"}) {
        RunResult run = RunGyrell(std::string(args) + " --frames 1 --save-dir '" + (dir / "save").string() + "'");
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
    }
}

} // namespace
