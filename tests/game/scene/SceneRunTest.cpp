#include "SceneFixture.h"

#include "engine/physics/Rigidbody.h"
#include "game/scene/CheckPoint.h"
#include "game/scene/Layout.h"

#include <vector>

namespace {

using Gyrell::Hero;
using Gyrell::HeroState;

class SceneRunTest : public SceneFixture {
protected:
    static long Passes() {
        const auto& earnings = Gyrell::GameViewMgr::EarningsByWorld();
        return earnings.contains(1) ? earnings.at(1).passes : 0;
    }
};

TEST_F(SceneRunTest, AFreshGameRollsItsBallAndEarnsAtCoinCheckpointsOnly) {
    Seconds(120);
    ASSERT_EQ(ViewIds(), ModelIds());
    EXPECT_TRUE(AllRolling());
    const auto& earnings = Gyrell::GameViewMgr::EarningsByWorld();
    ASSERT_TRUE(earnings.contains(1));
    const auto& earned = earnings.at(1);
    EXPECT_GT(earned.passes, 5);
    // One level-1 ball in world 1: every credited pass is worth its unit price, and the wallet
    // holds exactly what the passes credited.
    double unit = World().mHeros().front()->UnitPrice();
    EXPECT_DOUBLE_EQ(earned.coins, unit * static_cast<double>(earned.passes));
    EXPECT_DOUBLE_EQ(World().mCoinBean().mCoin(), earned.coins);
}

TEST_F(SceneRunTest, NewBallsAreMadeOnePerIntervalAndQueueOntoTheTrack) {
    // The first ball's view comes a creation interval after the view is built.
    EXPECT_TRUE(View()->mHeros().empty());
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 1.5));
    Summon(2);
    // Summoned balls show at the merge point first, then fly to the born point.
    ASSERT_EQ(View()->mHeros().size(), 3u);
    for (const auto& [id, hero] : View()->mHeros()) {
        if (id == 0) continue;
        EXPECT_EQ(hero->State(), HeroState::Fly) << id;
    }
    EXPECT_TRUE(RunUntil([&] { return AllRolling(); }, 3));
}

TEST_F(SceneRunTest, ThreeBallsMergeIntoOneOfTheNextLevelAndModelAndSceneAgree) {
    // Level-1 balls merge once the layout allows level 2.
    World().OnSuccessUpLayout();
    Summon(2);
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 5));
    ASSERT_EQ(World().CheckMergeHeroNum(), 1);
    World().OnSuccessMergeHero();
    ASSERT_EQ(World().mHeros().size(), 1u);
    EXPECT_EQ(World().mHeros().front()->mLevel(), 2);
    EXPECT_EQ(View()->MergeAnimCount(), 1u);
    // Hidden while the three spiral in (0.3 s + 1 s), then it hangs 0.5 s and drops in.
    Hero* made = View()->GetHeroViewWithID(World().mHeros().front()->mHeroID());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->State(), HeroState::Disappear);
    Seconds(1.2);
    EXPECT_EQ(made->State(), HeroState::Disappear);
    Seconds(0.2);
    EXPECT_EQ(View()->MergeAnimCount(), 0u);
    EXPECT_EQ(made->State(), HeroState::Fly);
    EXPECT_TRUE(RunUntil([&] { return AllRolling(); }, 3));
    EXPECT_EQ(ViewIds(), ModelIds());
}

TEST_F(SceneRunTest, ALayoutUpgradeSwapsTheTrackUnderRollingBallsWithoutLosingAny) {
    Summon(3);
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 6));
    Gyrell::Layout* before = View()->mLayout();
    World().OnSuccessUpLayout();
    EXPECT_NE(View()->mLayout(), before);
    EXPECT_EQ(World().mLayoutLevel(), 2);
    Seconds(8);
    EXPECT_EQ(ModelIds().size(), 4u);
    EXPECT_TRUE(RunUntil([&] { return AllRolling(); }, 5));
}

// Balls raised in place leave the track and come back as the new level's ball through the
// queue, one a second even when many were raised at once.
TEST_F(SceneRunTest, BallsRaisedInPlaceReturnAsTheirNewLevelOneASecond) {
    Summon(2);
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 5));
    for (const auto& record : World().mHeros()) record->TryUpgradeHero(2);
    EXPECT_TRUE(View()->mHeros().empty());
    std::vector<double> madeAt;
    double t = 0;
    while (t < 5 && madeAt.size() < 3) {
        Frames(1);
        t += kFrame;
        if (View()->mHeros().size() > madeAt.size()) madeAt.push_back(t);
    }
    ASSERT_EQ(madeAt.size(), 3u);
    EXPECT_GE(madeAt[1] - madeAt[0], 0.95);
    EXPECT_GE(madeAt[2] - madeAt[1], 0.95);
    EXPECT_TRUE(RunUntil([&] { return AllRolling(); }, 3));
    for (const auto& [id, hero] : View()->mHeros()) EXPECT_EQ(hero->mHeroInfo()->mLevel(), 2) << id;
}

TEST_F(SceneRunTest, ABallThatFallsOffComesBackThroughTheBornPointWithItsRecord) {
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 3));
    Hero* fallen = View()->mHeros().begin()->second;
    int id = fallen->mHeroID();
    fallen->mRigidbody->SetPosition({0, -60, 0});
    Frames(2);
    EXPECT_EQ(View()->GetHeroViewWithID(id), nullptr);
    EXPECT_EQ(World().HeroOfID(id)->mLevel(), 1);
    EXPECT_TRUE(RunUntil([&] { return AllRolling(); }, 1.5));
}

// Coin gate A, then B, then A again earns three times; A then A earns once; a ball resting in a
// gate earns once however many steps it stays.
TEST_F(SceneRunTest, ACoinCheckpointEarnsOncePerVisit) {
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 3));
    std::vector<Gyrell::CheckPoint*> coins, pushers;
    for (engine::Transform* child : View()->mLayout()->transform().children())
        if (auto* cp = child->gameObject().GetComponent<Gyrell::CheckPoint>())
            (cp->mIsTriggerAddCoin ? coins : pushers).push_back(cp);
    ASSERT_GE(coins.size(), 2u);
    ASSERT_FALSE(pushers.empty());
    Hero& hero = *View()->mHeros().begin()->second;
    hero.mRigidbody->SetIsKinematic(true);  // held still, so the track adds no passes of its own
    hero.mScorePoint = nullptr;
    struct Case {
        std::vector<Gyrell::CheckPoint*> touches;
        long passes;
    };
    const std::vector<Case> cases{{{coins[0], coins[1], coins[0]}, 3},
                                  {{coins[0], coins[0]}, 1},
                                  {{coins[0], coins[0], coins[0], coins[0]}, 1},
                                  {{coins[0], pushers[0], coins[0]}, 2}};
    for (const Case& c : cases) {
        hero.mScorePoint = nullptr;
        long before = Passes();
        for (Gyrell::CheckPoint* cp : c.touches) hero.TriggerDoor(cp->gameObject());
        EXPECT_EQ(Passes() - before, c.passes);
    }
}

TEST_F(SceneRunTest, APushingCheckpointSpeedsUpOnlyBallsSlowerThanItsSpeed) {
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 3));
    Gyrell::CheckPoint* pusher = nullptr;
    for (engine::Transform* child : View()->mLayout()->transform().children())
        if (auto* cp = child->gameObject().GetComponent<Gyrell::CheckPoint>(); cp && cp->mIsTriggerForce) pusher = cp;
    ASSERT_NE(pusher, nullptr);
    Hero& hero = *View()->mHeros().begin()->second;
    glm::vec3 forward = pusher->transform().forward();
    hero.mRigidbody->SetVelocity(glm::vec3(0));
    hero.TriggerDoor(pusher->gameObject());
    EXPECT_NEAR(glm::length(hero.mRigidbody->velocity()), 0.45f, 1e-4f);
    EXPECT_NEAR(glm::dot(hero.mRigidbody->velocity(), forward), 0.45f, 1e-4f);
    hero.mRigidbody->SetVelocity(forward * 2.0f);
    hero.TriggerDoor(pusher->gameObject());
    EXPECT_NEAR(glm::length(hero.mRigidbody->velocity()), 2.0f, 1e-4f);
}

} // namespace
