#include "app/GameApp.h"
#include "app/GameLaunch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/InterfaceSystem.h"
#include "game/rewards/FlyMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The add-ball side button of the main window, driven by the flying-reward timers of the
// running game: shown with the highest ball level's model turning on it, hidden again when its
// time is up.
TEST(SideButtonTest, TheAddBallButtonShowsTheTopLevelsModelWhileItsTimerRuns) {
    engine::Log::SetStderrEnabled(false);
    TempDir dir;
    engine::RuntimeOptions options;
    options.headless = true;
    options.saveDir = dir / "save";
    options.assetsDir = GYRELL_SOURCE_DIR "/assets";
    engine::Runtime runtime(options);
    InstallGame(runtime);
    std::string error;
    ASSERT_TRUE(runtime.Start(&error)) << error;
    auto seconds = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) runtime.Step(1.0 / 60);
    };
    seconds(0.5);
    ASSERT_TRUE(Gyrell::GameLaunch::Instance()->inited);
    EXPECT_FALSE(engine::FindControl("Win_MainWindow/btnAddHero")) << "shown before its timer runs";

    FlyMgr::Instance()->OpenFlyBtn(FlyRewardType::AddHero);
    seconds(1);
    engine::GameObject* container = engine::FindControl("Win_MainWindow/btnAddHero/btnMain/mContainerOfHeroModel");
    ASSERT_TRUE(container);
    ASSERT_EQ(container->transform().childCount(), 1);
    const engine::GameObject& model = container->transform().GetChild(0)->gameObject();
    EXPECT_EQ(model.layer(), 5);
    const float before = container->transform().localEulerAngles().y;
    seconds(1.25);
    const float after = container->transform().localEulerAngles().y;
    EXPECT_NEAR(std::fmod(after - before + 360.0f, 360.0f), 90.0f, 6.0f) << "a quarter turn in 1.25 s";
    EXPECT_TRUE(engine::FindControl("Win_MainWindow/btnAddHero/txtLeftTime"));

    FlyMgr::Instance()->CloseFlyBtn(FlyRewardType::AddHero);
    seconds(1);
    EXPECT_FALSE(engine::FindControl("Win_MainWindow/btnAddHero")) << "still shown after its time";
    runtime.Shutdown();
}

} // namespace
