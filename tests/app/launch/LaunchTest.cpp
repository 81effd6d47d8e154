/*
 * Boots the whole game in process and checks what a launch sets up, from the version record and
 * the interface to saving, frame rate and safe area. The fixture gives each test its own folder
 * and log capture; a test starts the game through Boot, steps frames by hand and reads the outcome
 * from the log, the singletons or the stored preferences. Tests that boot repeatedly shut one game
 * down before starting the next, as the games share process-wide state.
 */
#include "app/GameLaunch.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/AppEvents.h"
#include "framework/events/EventManager.h"
#include "framework/sim/Simulation.h"
#include "game/scene/CameraMgr.h"
#include "sdk/ui/SafeAdapt.h"
#include "support/InProcessGame.h"
#include "support/TempDir.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/BaseWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/MsgTipWindow.h"
#include "ui/OfflineWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }

    // The game over the test's save and (empty) assets folders, so a later boot restarts over
    // the same save; the wall clock is the system's.
    std::unique_ptr<InProcessGame> Boot(std::optional<std::string> version = std::nullopt) {
        InProcessGame::Options options;
        options.clock = std::nullopt;
        options.saveDir = dir / "save";
        options.assetsDir = dir / "assets";
        options.appVersion = version;
        auto game = std::make_unique<InProcessGame>(options);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(game->started()) << game->error();
        return game;
    }
    void Frames(InProcessGame& game, int n) {
        for (int i = 0; i < n; ++i) game.Step();
    }
    int SaveEvents() const { return saves; }
    // Counting starts with this call, so saves made during Boot are not in the total.
    void CountSaves() {
        Tansy::EventManager::AddListener<LGEventGameSave>(this, [this](const LGEventGameSave&) { ++saves; });
    }

    // A test's game is a local variable and the fixture outlives the test body, so the game is
    // gone before this folder object is destroyed.
    TempDir dir;
    engine::LogCapture capture;
    int saves = 0;
};

TEST_F(LaunchTest, StartsUpInOrderAndRecordsTheVersion) {
    auto runtime = Boot("1.0.0");
    // The logic is not ready at once: inited is still false when the scheduled queue first ticks,
    // and must be true after these five frames.
    Frames(*runtime, 5);
    Gyrell::GameLaunch* launch = Gyrell::GameLaunch::Instance();
    ASSERT_NE(launch, nullptr);
    EXPECT_TRUE(launch->inited);
    std::vector<std::string> expected{"Init Start", "Init End", " Launch Awake Begin......",
                                      "RefDataMgr Init Start!!!", "RefDataMgr Init End!!!", "OnVersionInit:1.0.0"};
    // Keeps only the listed messages, in the order they were logged. Comparing whole vectors then
    // fails on a missing, swapped or repeated line, while unrelated log lines do no harm.
    std::vector<std::string> seen;
    for (const auto& line : capture.Lines())
        if (std::find(expected.begin(), expected.end(), line.message) != expected.end()) seen.push_back(line.message);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(engine::PlayerPrefs::Store().GetString("Game_Version"), "1.0.0");
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::kNeverSleep);
    runtime->Shutdown();
}

// Counts the window manager's ticks while open.
class TickedWindow : public BaseWindowWrapper<TickedWindow> {
public:
    int ticks = 0;
    void LogicUpdate() override { ++ticks; }
};

// What the camera's control predicate answers during a frame, where the camera asks it.
class CtrlProbe : public engine::Component {
public:
    bool canCtrl = true;
    void Update() override { canCtrl = Tansy::CameraMgr::Instance()->CanCtrl(); }
};

TEST_F(LaunchTest, TheInterfaceIsSetUpAndTheCameraObeysTheOpenWindows) {
    auto runtime = Boot();
    Frames(*runtime, 5);
    WindowMgr& windows = WindowMgr::Instance();
    EXPECT_EQ(windows.mUIPathValue(), "Gyrell/UI");
    // The launcher's templates are registered under their names without "Win_".
    ASSERT_NE(MsgTipWindow::Instance(), nullptr);
    EXPECT_EQ(MsgTipWindow::Instance()->name(), "Win_MsgTipWindow");

    Tansy::CameraMgr& camera = *Tansy::CameraMgr::Instance();
    EXPECT_TRUE(camera.CanCtrl());
    MsgTipWindow::Instance()->ShowTip("tip");  // a tip leaves the camera to the player
    EXPECT_TRUE(camera.CanCtrl());
    // An ordinary window, unlike the tip, takes the camera from the player until it is closed.
    windows.OpenWindow<OfflineWindow>();
    EXPECT_FALSE(camera.CanCtrl());
    windows.CloseWindow<OfflineWindow>();
    EXPECT_TRUE(camera.CanCtrl());

    // Nor does a pointer over a control steer it.
    engine::GameObject& control = engine::GameObject::Create("control");
    control.transform().SetParent(&UIRootTwoD::Instance()->normalCanvas->transform(), false);
    control.AddComponent<engine::RectTransform>().SetSizeDelta({200, 200});
    // The image gives the pointer something to hit; a bare rect has no graphic.
    control.AddComponent<engine::Image>();
    Frames(*runtime, 1);
    const glm::vec2 centre = engine::RectOf(control.transform())->ScreenCenter();
    CtrlProbe& probe = control.AddComponent<CtrlProbe>();
    engine::Input::PointerMove(centre);
    Frames(*runtime, 1);
    EXPECT_FALSE(probe.canCtrl);
    // The control is 200 wide, so its edge lies 100 canvas units from the centre. A move of 150
    // pixels clears it as long as the canvas scale stays below 1.5.
    engine::Input::PointerMove(centre + glm::vec2(150, 0));
    Frames(*runtime, 1);
    EXPECT_TRUE(probe.canCtrl);
    engine::Destroy(control);

    // The launcher ticks the window manager once a frame.
    windows.RegTemplate("TickedWindow", {"test/Win_TickedWindow", "Win_TickedWindow", nullptr});
    TickedWindow::Instance()->OpenWindow();
    Frames(*runtime, 3);
    // The window was opened between frames, so three steps must give exactly three ticks; a second
    // caller of the update would show up as a higher count.
    EXPECT_EQ(TickedWindow::Instance()->ticks, 3);
    runtime->Shutdown();
}

TEST_F(LaunchTest, UpgradeIsLoggedOnceAndTheSameVersionLogsNothing) {
    // The save folder outlives each game. The first boot finds no stored version and logs the
    // init, the second sees 1.0.0 and logs the upgrade, and the third finds its own version and
    // stays silent.
    for (const char* version : {"1.0.0", "1.1.0", "1.1.0"}) {
        auto runtime = Boot(version);
        Frames(*runtime, 5);
        runtime->Shutdown();
    }
    EXPECT_EQ(capture.Count("OnVersionInit:1.0.0"), 1u);
    EXPECT_EQ(capture.Count("OnVersionUpgrade:1.0.0=>1.1.0"), 1u);
    // Also catches an upgrade line with other versions in it, which the exact count above would
    // miss.
    EXPECT_EQ(capture.CountContaining("OnVersionUpgrade:"), 1u);
    // Opened afresh after the last shutdown, so the version must have reached the folder and not
    // just memory.
    auto store = engine::PrefsStore::Open(dir / "save", nullptr);
    EXPECT_EQ(store->GetString("Game_Version"), "1.1.0");
}

TEST_F(LaunchTest, TheScheduledQueueTicksBeforeTheLogicIsReady) {
    auto runtime = Boot();
    bool fired = false;
    // Starts as true so that a call that never ran fails the check below as well.
    bool initedWhenFired = true;
    Tansy::Simulation::ScheduleCall(0).Action = [&] {
        fired = true;
        initedWhenFired = Gyrell::GameLaunch::Instance()->inited;
    };
    Frames(*runtime, 1);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(initedWhenFired);
    runtime->Shutdown();
}

TEST_F(LaunchTest, LosingFocusSavesAndGainingFocusDoesNot) {
    auto runtime = Boot();
    CountSaves();
    runtime->runtime().QueueFocus(false);  // before the logic is set up
    Frames(*runtime, 1);
    EXPECT_EQ(capture.Count("OnApplicationFocus False"), 1u);
    EXPECT_EQ(SaveEvents(), 1);
    Frames(*runtime, 5);
    runtime->runtime().QueueFocus(true);
    Frames(*runtime, 1);
    EXPECT_EQ(capture.Count("OnApplicationFocus True"), 1u);
    EXPECT_EQ(SaveEvents(), 1);
    runtime->Shutdown();
    // Quitting saves once more, so the count goes from 1 after losing focus, through 1 after
    // gaining it, to 2.
    EXPECT_EQ(capture.Count("OnApplicationQuit"), 1u);
    EXPECT_EQ(SaveEvents(), 2);
}

TEST_F(LaunchTest, TargetFrameRateFollowsTheDisplayUpToSixty) {
    // The expected rate is the smaller of the display's and 60: 50 stays 50, 120 becomes 60.
    for (auto [hz, expected] : {std::pair{50, 50}, std::pair{120, 60}, std::pair{60, 60}}) {
        auto runtime = Boot();
        engine::Screen::SetRefreshRate(hz);
        Frames(*runtime, 1);
        EXPECT_EQ(engine::Application::targetFrameRate(), expected) << hz;
        runtime->Shutdown();
    }
}

TEST_F(LaunchTest, OnATallPhoneTheSafeAreaMovesAnInterfaceElementDown) {
    auto runtime = Boot();
    Frames(*runtime, 1);
    engine::Screen::SetSize(1080, 2340);  // a phone with a notch: width / height below 0.5
    SafeAdapt::_sdkVersion = 0;            // not a recent Android, which adapts by itself
    engine::GameObject& bar = engine::Scene::Current()->CreateObject("TopBar");
    engine::RectTransform& rect = bar.AddComponent<engine::RectTransform>();
    rect.SetAnchoredPosition({10, 500});
    bar.AddComponent<SafeAdapt>();
    // Only y moves, from 500 to 412. No frame is stepped after the component is added, so the
    // shift has to happen during AddComponent.
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(10, 500 - 88));
    EXPECT_EQ(capture.Count("RectTransfrom is null!"), 0u);
    runtime->Shutdown();
    // The screen size and the version override are static and would carry over into later tests,
    // so both are put back.
    engine::Screen::Reset();
    SafeAdapt::_sdkVersion = -1;
}

} // namespace
