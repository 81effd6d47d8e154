/*
 * Fills a two-world save through the model's own calls, remakes the managers with Restart, and
 * compares what they load with what was there before. Snapshot flattens a world into plain values
 * first, because references such as `first` belong to the managers that Restart replaces. The one
 * test body runs once per key scheme.
 */
#include "ModelFixture.h"
#include "framework/persist/CfgKeys.h"
#include "game/model/CoinBean.h"
#include "game/rewards/BuffInfo.h"

namespace model_test {
namespace {

using Gyrell::FactoryInfo;

// Everything the player built survives quitting: managers made again over the same save file
// see every value, in both key schemes.
class RestartTest : public ModelTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // Stored before the base SetUp, so the key scheme is already chosen when CreateRoster
        // makes the managers that read and write keys.
        tune = [](Gyrell::GameLaunch& l) { l.mUseOldMode = GetParam(); };
        ModelTest::SetUp();
        CreateRoster();
    }
};

// The defaulted comparison is exact, doubles included, and the balls must come back in the same
// order. A value rounded on its way through the save fails the test.
struct WorldSnapshot {
    bool unlocked;
    double coins, totalCoins;
    int layout, income, summons, merges;
    std::vector<std::tuple<int, int, int, bool, double>> balls;  // id, level, place, special, price
    Gyrell::HeroType level2Type;
    bool level3Rewarded;
    bool operator==(const WorldSnapshot&) const = default;
};

WorldSnapshot Snapshot(FactoryInfo& world) {
    WorldSnapshot shot{world.IsUnlock(), world.mCoinBean().mCoin(), world.mCoinBean().mTotalCoin(),
                       world.mLayoutLevel(), world.mIncomeLevel(), world.mSummonTimes(), world.mMergeTimes(),
                       {}, world.GetHeroLevelType(2), world.HeroLevel2RewardKey(3).Val()};
    for (const auto& hero : world.mHeros())
        shot.balls.emplace_back(hero->mHeroID(), hero->mLevel(), hero->mHeroPos(), hero->mIsSpecialHero(),
                                hero->UnitPrice());
    return shot;
}

TEST_P(RestartTest, ARestartSeesEveryValueAgain) {
    Frame(1);
    FactoryInfo& first = World(1);
    first.mCoinBean().ForceSetCoin(100000);
    ASSERT_TRUE(first.UpLayout());
    Frame(1);
    ASSERT_TRUE(first.UpLayout());
    ASSERT_TRUE(first.UpIncome());
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(first.UpSummon());
    for (const auto& hero : first.mHeros()) hero->mCanMerge = true;
    ASSERT_TRUE(first.MergeHero());
    first.SetHeroLevelType(2, Gyrell::HeroType::Rare);
    first.HeroLevel2RewardKey(3).SetVal(true);
    first.OnSuccessUpSpecialHero();
    first.mHeros().front()->TriggerAddCoin();
    // Adds only the difference, so the balance lands on 16000000.5 whatever was earned before. A
    // float cannot hold that half at this size, so saving through one would show.
    first.mCoinBean().AddCoin(16000000.5 - first.mCoinBean().mCoin());
    ASSERT_TRUE(Roster().UnlockAndEnter(2));
    World(2).OnSuccessUpSummon(1, false);
    Coins().AddCoin(12.5);
    Roster().SetmHeroSkin(Gyrell::HeroSkin::Skin2);
    // The buff keeps running while the game is closed: 90 s less the 30 s advanced below leaves
    // the 60 s expected after the restart.
    BufferMgr::Instance()->OpenProfitBuff(90);
    const int itemID = DataMgr::Instance()->NewItemID();

    const WorldSnapshot before1 = Snapshot(World(1));
    const WorldSnapshot before2 = Snapshot(World(2));
    engine::WallClock::Advance(30);
    Restart();

    EXPECT_EQ(Snapshot(World(1)), before1);
    EXPECT_EQ(Snapshot(World(2)), before2);
    EXPECT_FALSE(World(3).IsUnlock());
    EXPECT_EQ(Roster().CurFacID(), 2);
    EXPECT_EQ(Coins().mCoin(), 12.5);
    EXPECT_EQ(Roster().mHeroSkin(), Gyrell::HeroSkin::Skin2);
    EXPECT_EQ(BufferMgr::Instance()->QueryProfitMultiTime(), 60);
    EXPECT_EQ(DataMgr::Instance()->NewItemID(), itemID + 1);
    EXPECT_EQ(capture.Count("Init Fac Data"), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothKeySchemes, RestartTest, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "OldMode" : "NewMode"; });

} // namespace
} // namespace model_test
