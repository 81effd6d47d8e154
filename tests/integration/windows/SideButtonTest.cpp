#include "app/GameLaunch.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InterfaceSystem.h"
#include "game/rewards/FlyMgr.h"
#include "support/InProcessGame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The add-ball side button of the main window, driven by the flying-reward timers of the
// running game: shown with the highest ball level's model turning on it, hidden again when its
// time is up.
TEST(SideButtonTest, TheAddBallButtonShowsTheTopLevelsModelWhileItsTimerRuns) {
    InProcessGame game(std::nullopt);
    ASSERT_TRUE(game.started()) << game.error();
    auto seconds = [&](double s) { game.Run(s); };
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
}

} // namespace
