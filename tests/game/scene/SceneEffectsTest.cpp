/*
 * Follows short-lived scene effects in the running game from their appearance to their return to
 * the object pool: earn texts, the star burst of an expiring ball and flying cash icons. The tests
 * step simulated time to just before and just after an effect's end, and compare the pool's idle
 * count to see that the instance came back once. The rolling ball keeps earning by itself, so the
 * earn text tests switch the texts on only around their own call.
 */
#include "SceneFixture.h"

#include "engine/core/Scene.h"
#include "framework/pool/ObjectPool.h"
#include "game/model/DataMgr.h"
#include "game/scene/FxCashProxy.h"
#include "game/scene/FxEarnProxy.h"

#include <glm/geometric.hpp>

namespace {

using Gyrell::HeroState;

class SceneEffectsTest : public SceneFixture {
protected:
    static std::size_t Idle(const char* instanceName) { return ObjectPool::Instance().IdleCount(instanceName); }
    static long Passes() {
        const auto& earnings = Gyrell::GameViewMgr::EarningsByWorld();
        // The world may have no entry yet, and at() throws on a missing key, so that case counts
        // as zero passes.
        return earnings.contains(1) ? earnings.at(1).passes : 0;
    }
};

TEST_F(SceneEffectsTest, AnEarnTextShowsForTwoSecondsThenLeavesItsListAndGoesBackToThePool) {
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 3));
    DataMgr& dataMgr = *DataMgr::Instance();
    Gyrell::Factory& view = *View();
    dataMgr.mIsShowFlyTxt = false;  // the rolling ball's own passes show nothing meanwhile
    // Longer than a text's two seconds, so texts shown before the switch went off have cleared.
    Seconds(2.2);
    ASSERT_EQ(view.EarnTextCount(), 0u);
    std::size_t idle = Idle("CoinFlyTxt(Clone)");
    dataMgr.mIsShowFlyTxt = true;
    view.ShowEarn(view.mHeros().begin()->first, 1234, glm::vec3(0));
    dataMgr.mIsShowFlyTxt = false;
    ASSERT_EQ(view.EarnTextCount(), 1u);
    Seconds(1.9);
    EXPECT_EQ(view.EarnTextCount(), 1u);
    Seconds(0.2);
    EXPECT_EQ(view.EarnTextCount(), 0u);
    // The idle count was read before the text was shown. If the pool had instances, one was taken
    // and put back, which leaves the count as it was; if it was empty, a new instance was made and
    // now rests there, which gives 1.
    EXPECT_EQ(Idle("CoinFlyTxt(Clone)"), idle > 0 ? idle : 1u);
    // A view that has no ball of that id shows nothing.
    dataMgr.mIsShowFlyTxt = true;
    // The switch is on here, so the unknown id is the only reason for nothing to show.
    view.ShowEarn(9999, 1, glm::vec3(0));
    EXPECT_EQ(view.EarnTextCount(), 0u);
}

TEST_F(SceneEffectsTest, AnEarnTextClearedEarlyIsReturnedOnce) {
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 3));
    DataMgr::Instance()->mIsShowFlyTxt = false;
    Gyrell::Factory& view = *View();
    Seconds(2.2);  // texts of earlier passes have cleared
    DataMgr::Instance()->mIsShowFlyTxt = true;
    int id = view.mHeros().begin()->first;
    view.ShowEarn(id, 5, glm::vec3(0));
    DataMgr::Instance()->mIsShowFlyTxt = false;
    ASSERT_EQ(view.EarnTextCount(), 1u);
    // Read while the text is out, unlike in the test above, so its return must raise the count by
    // exactly one.
    std::size_t idle = Idle("CoinFlyTxt(Clone)");
    auto* text = engine::Scene::Current()->FindObjectOfType<Gyrell::FxEarnProxy>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "+5");
    text->ClearData();
    EXPECT_EQ(view.EarnTextCount(), 0u);
    EXPECT_EQ(Idle("CoinFlyTxt(Clone)"), idle + 1);
    Seconds(2.5);  // its timer is gone: nothing comes back a second time
    EXPECT_EQ(Idle("CoinFlyTxt(Clone)"), idle + 1);
}

TEST_F(SceneEffectsTest, WithTheEarnTextSwitchOffPassesStillEarnButShowNothing) {
    DataMgr::Instance()->mIsShowFlyTxt = false;
    Seconds(30);
    EXPECT_GT(Passes(), 0);
    EXPECT_EQ(View()->EarnTextCount(), 0u);
    EXPECT_GT(World().mCoinBean().mCoin(), 0);
}

TEST_F(SceneEffectsTest, AnExpiredSpecialBallLeavesWithItsTwoSecondStarBurst) {
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 3));
    Gyrell::HeroInfo* special = World().OnSuccessUpSpecialHero();
    ASSERT_NE(special, nullptr);
    // The id is kept because the model deletes the record on expiry; after that the pointer must
    // not be used.
    int id = special->mHeroID();
    // AllRolling compares model and view ids, so this waits until the special ball has a view.
    // Without it the wait for a missing view could succeed at once.
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 3));
    EXPECT_FALSE(special->CanMerge());
    // Its minute is up: the model deletes it and the view goes with a burst.
    ASSERT_TRUE(RunUntil([&] { return View()->GetHeroViewWithID(id) == nullptr; }, 65));
    EXPECT_EQ(World().HeroOfID(id), nullptr);
    engine::GameObject* burst = engine::Scene::Current()->Find("StarBurst2D(Clone)");
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->activeInHierarchy());
    Seconds(1.8);
    EXPECT_TRUE(burst->activeInHierarchy());
    // 1.8 s and then 2.2 s after the burst was found lie on either side of its two seconds.
    Seconds(0.4);
    EXPECT_FALSE(burst->activeInHierarchy());
    EXPECT_EQ(Idle("StarBurst2D(Clone)"), 1u);
    EXPECT_TRUE(AllRolling());
}

TEST_F(SceneEffectsTest, ACashIconWaitsThenTravelsItsLineOrCurveAndReturnsToThePool) {
    for (bool curved : {false, true}) {
        engine::GameObject& go = engine::Scene::Current()->CreateObject("FxCash");
        engine::GameObject& icon = engine::Scene::Current()->CreateObject("icon");
        icon.transform().SetParent(&go.transform(), false);
        auto& cash = go.AddComponent<Gyrell::FxCashProxy>();
        const glm::vec3 start(0, 0, 0), end(4, 0, 0);
        if (curved) cash.SetDataV1(start, end, 2, 1.0f, 0.5f);
        else cash.SetDataV2(start, end, 1.0f, 0.5f);
        EXPECT_FALSE(icon.activeSelf());
        Seconds(0.4);
        EXPECT_FALSE(icon.activeSelf()) << curved;
        Seconds(0.6);  // half-way through the flight
        EXPECT_TRUE(icon.activeSelf()) << curved;
        glm::vec3 p = go.transform().position();
        // After 1.0 s, 0.5 s of waiting and half of the 1 s flight are over, so x is 2 of 4 on
        // both paths and only y tells the curve from the line.
        EXPECT_NEAR(p.x, 2, 0.1f) << curved;
        if (curved) EXPECT_GT(p.y, 0.7f);
        else EXPECT_NEAR(p.y, 0, 1e-5f);
        // 1.6 s in total, past the 1.5 s of wait and flight; now the whole object is switched off,
        // not just its icon.
        Seconds(0.6);
        EXPECT_FALSE(go.activeSelf()) << curved;
    }
}

} // namespace
