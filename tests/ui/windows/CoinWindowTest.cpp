/*
 * Runs the coin window together with the currency manager, the UI root and the object pool, and
 * checks its balance counter and the flight of coin icons. An LGCoinFly broadcast puts pooled
 * icons on the system canvas; Step then advances the frame, the coin manager and the tweens until
 * the icons reach the counter and return to the pool. SetUp prepares the root, the pool and the
 * icon template before it opens the window.
 */
#include "content/ui/WindowViews.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/events/CurrencyEvents.h"
#include "framework/pool/ObjectPool.h"
#include "game/model/CurrencyType.h"
#include "game/rewards/RewardsFixture.h"
#include "game/scene/FxCoinProxy.h"
#include "ui/ArtViews.h"
#include "ui/CoinWindow.h"
#include "ui/UIRootTwoD.h"

#include <glm/geometric.hpp>

namespace {

class CoinWindowTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        engine::TweenManager::Instance().Reset();
        UIRootTwoD::Create();
        ObjectPool::Instance().Init();
        ObjectPool::Instance().RegTemplate(&content::ui::FxFlyTemplate());
        UseIncome(1);
        WindowMgr::Instance().OpenWindow<CoinWindow>();
        // Null if the window's object lacks the component; the counter case asserts it before use.
        art = CoinWindow::Instance()->gameObject().GetComponent<SXArt::CoinArtWin>();
    }
    void TearDown() override {
        // The pool goes first, while what RewardsFixture built is still there.
        ObjectPool::DestroyInstance();
        RewardsFixture::TearDown();
    }
    // A frame with what the launcher ticks for the coins: the throttled balance event.
    void Step(float dt) {
        Frame(dt);
        CoinMgr::Instance()->LogicUpdate();
        // Both deltas are equal, so tweens on scaled and on unscaled time advance alike.
        engine::TweenManager::Instance().Advance(dt, dt);
    }
    // The flying icons now on the system canvas.
    std::vector<Gyrell::FxCoinProxy*> Flying() const {
        std::vector<Gyrell::FxCoinProxy*> flying;
        // Other children of the canvas are skipped for lacking the component, and icons that have
        // finished for being inactive.
        for (engine::Transform* child : UIRootTwoD::Instance()->systemCanvas->transform().children())
            if (auto* coin = child->gameObject().GetComponent<Gyrell::FxCoinProxy>(); coin && child->gameObject().activeSelf())
                flying.push_back(coin);
        return flying;
    }

    SXArt::CoinArtWin* art = nullptr;
};

TEST_F(CoinWindowTest, TheCounterFollowsTheBalance) {
    ASSERT_TRUE(art && art->mTxtCoin);
    CoinMgr::Instance()->AddCoin(1234);
    // One second in ten steps, because the balance event is throttled and a single step might not
    // deliver it.
    for (int i = 0; i < 10; ++i) Step(0.1f);
    // 1234 is shown in thousands with two decimals: 1.234 becomes "1.23K".
    EXPECT_EQ(art->mTxtCoin->text(), "1.23K");
    EXPECT_FALSE(art->mGoDiamond->activeSelf()) << "diamonds are off by default";
}

TEST_F(CoinWindowTest, ACoinFlightBurstsOnTheSystemCanvasAndEndsAtTheCounter) {
    Tansy::EventManager::Broadcast(LGCoinFly(CurrencyType::Cash, glm::vec3(0), 5));
    // Read before any Step, so the icons must already be out when Broadcast returns.
    std::vector<Gyrell::FxCoinProxy*> flying = Flying();
    ASSERT_EQ(flying.size(), 5u);
    const glm::vec3 target = flying[0]->targetPos;
    for (const Gyrell::FxCoinProxy* coin : flying) {
        // The icons spread out in the burst but all head for the same point.
        EXPECT_EQ(coin->targetPos, target);
        // The burst ends on the circle round the start: radius 0.75 flight units.
        EXPECT_NEAR(glm::length(coin->flyPos - coin->spawnPos), 0.75f * Gyrell::FxCoinProxy::kUnitsPerFlightUnit, 0.01f);
    }
    // The counter sits at the top: the coins fly up to it.
    EXPECT_GT(target.y, flying[0]->spawnPos.y);
    // Stops as soon as no icon is left; the limit of 200 steps of 0.05 s is ten seconds.
    for (int i = 0; i < 200 && !Flying().empty(); ++i) Step(0.05f);
    EXPECT_TRUE(Flying().empty()) << "coins still in the air after ten seconds";
    // All five must be idle again, so an icon that was hidden but not returned would fail here.
    EXPECT_EQ(ObjectPool::Instance().IdleCount("FxFly(Clone)"), 5u) << "the icons did not go back to the pool";
}

} // namespace
