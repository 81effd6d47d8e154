#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/model/CoinMgr.h"
#include "game/model/DataMgr.h"
#include "game/rewards/FlyMgr.h"
#include "support/InProcessGame.h"
#include "ui/FlyRewardWindow.h"
#include "ui/FlyWrapperWindow.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>
#include <memory>

namespace {

// The flyer as the real launcher runs it: created after the coin manager, ticked every frame,
// its flight driven by the frame's tweens and routines.
class FlyLaunchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.started()) << game.error(); }
    bool RunUntil(const std::function<bool()>& done, double limit) { return game.RunUntil(done, limit); }
    void Run(double seconds) { game.Run(seconds); }
    static FlyWrapperWindow& Flyer() { return *FlyWrapperWindow::Instance(); }
    static bool Flying() { return FlyWrapperWindow::IsOpen() && Flyer().IsFlying(); }
    // Where the flyer is, in its plane's units.
    static glm::vec3 PlanePos() { return FlyWrapperWindow::FixedPos(Flyer().FlyRewardTrans().localPosition(), true); }

    engine::LogCapture capture;  // from before the start
    InProcessGame game;
};

TEST_F(FlyLaunchTest, AFlyerLeftAloneHoversForThirtySecondsLeavesAndTheNextComesAMinuteLater) {
    ASSERT_TRUE(RunUntil([] { return FlyMgr::HasInstance(); }, 5));
    EXPECT_TRUE(FlyWrapperWindow::IsOpen());
    EXPECT_FALSE(Flying());
    const float start = engine::Time::time();
    ASSERT_TRUE(RunUntil(Flying, 61));
    EXPECT_NEAR(engine::Time::time() - start, 60, 0.05);
    EXPECT_TRUE(FlyMgr::Instance()->IsShowFly());
    EXPECT_EQ(capture.Count("OnShowFlyReward"), 1u);
    const engine::GameObject* model = Flyer().ShownRewardModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), ToString(FlyMgr::Instance()->curRewardType()));

    // It enters from the side and then keeps moving from target to target.
    const glm::vec3 entry = Flyer().spawnPos;
    EXPECT_LT(glm::distance(PlanePos(), entry), 0.1f);
    Run(2);
    EXPECT_GT(glm::distance(PlanePos(), entry), 1.0f);
    const float shownAt = engine::Time::time();
    glm::vec3 last = PlanePos();
    int moving = 0;
    for (int second = 0; second < 20; ++second) {
        Run(1);
        const glm::vec3 now = PlanePos();
        if (glm::distance(now, last) > 0.01f) ++moving;
        last = now;
    }
    EXPECT_GE(moving, 10);  // 4 s of moving in every 7

    // Thirty seconds after it appeared it starts to leave; two seconds later it is gone.
    const float appeared = shownAt - 2;
    ASSERT_TRUE(RunUntil([] { return Flyer().isRecycle; }, 10));
    EXPECT_NEAR(engine::Time::time() - appeared, 30, 0.05);
    EXPECT_TRUE(Flying());
    ASSERT_TRUE(RunUntil([] { return !Flying(); }, 3));
    EXPECT_NEAR(engine::Time::time() - appeared, 32, 0.05);
    EXPECT_FALSE(FlyMgr::Instance()->IsShowFly());

    const float left = engine::Time::time();
    ASSERT_TRUE(RunUntil(Flying, 61));
    EXPECT_NEAR(engine::Time::time() - left, 60, 0.05);
}

TEST_F(FlyLaunchTest, TouchingACoinFlyerOffersCoinsAndClaimingPaysThem) {
    ASSERT_TRUE(RunUntil([] { return FlyMgr::HasInstance(); }, 5));
    DataMgr::Instance()->FlyRewardTypes = {FlyRewardType::Coin};
    ASSERT_TRUE(RunUntil(Flying, 61));
    Run(3);
    Flyer().OnClickReward();
    EXPECT_FALSE(Flying());
    EXPECT_FALSE(FlyMgr::Instance()->IsShowFly());
    ASSERT_TRUE(FlyRewardWindow::IsOpen());
    FlyRewardWindow& offer = *FlyRewardWindow::Instance();
    EXPECT_EQ(offer.curRewardType, FlyRewardType::Coin);
    EXPECT_GT(offer.reward, 0);

    // Closed, the coin button stays for 15 s and reopens the offer with a new amount.
    const double first = offer.reward;
    offer.OnClickClose();
    EXPECT_TRUE(FlyMgr::Instance()->FlyBtn(FlyRewardType::Coin).IsShowFlyBtn());
    Run(10);
    offer.OpenWindow(FlyRewardType::Coin);
    EXPECT_NE(offer.reward, first);
    const double before = CoinMgr::Instance()->mCoin();
    offer.OnClickSumit();
    EXPECT_NEAR(CoinMgr::Instance()->mCoin() - before, offer.reward, 1e-9 * offer.reward);
    EXPECT_FALSE(FlyMgr::Instance()->FlyBtn(FlyRewardType::Coin).IsShowFlyBtn());
    EXPECT_FALSE(FlyRewardWindow::IsOpen());

    // The schedule restarted when the flyer was touched.
    EXPECT_LT(FlyMgr::Instance()->curShowFlyTime, 11);
}

} // namespace
