/*
 * Tests the checks that decide whether a world may summon, upgrade its layout, raise its income or
 * merge, above all which failure is reported when several apply. The setup leaves world 1 unlocked
 * with one ball and world 2 locked. The tests then write saved counters and the coin balance
 * directly, ask a check, and clear one obstacle at a time until it succeeds or meets the next
 * failure.
 */
#include "ModelFixture.h"
#include "framework/persist/CfgKeys.h"

#include <any>
#include <vector>

namespace model_test {
namespace {

using Gyrell::FactoryInfo;

// Each check answers its first failing condition; the cases make the later conditions fail too
// where the world allows it.
class FactoryChecksTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        CreateRoster();
        Frame(1);  // past the layout wait of the start
    }
    // World 2, still locked, with the given state.
    FactoryInfo& Locked() { return World(2); }
    // World 1 has 5 places at layout level 1 and starts with one ball, so four summons fill it.
    void Fill(FactoryInfo& world) {
        SummonUntil(world, 1, false, [&] { return world.mHeroNum() >= world.mHeroMaxNum(); });
    }
    // Sets the wallet of the current world, which stays world 1 because no test here moves the
    // roster.
    void SetCoins(double coins) { Coins().mCoinBean().ForceSetCoin(coins); }
};

TEST_F(FactoryChecksTest, SummonChecksInOrder) {
    FactoryInfo& locked = Locked();
    locked.mKeyLayoutLevel().SetVal(1);
    SetCoins(0);
    EXPECT_EQ(locked.CanSummonUp().mCheckStatus, CheckStatus::Fail_Locked);
    EXPECT_EQ(locked.CanADSummonUp().mCheckStatus, CheckStatus::Fail_Locked);

    FactoryInfo& world = World(1);
    EXPECT_EQ(world.CanSummonUp().mCheckStatus, CheckStatus::Fail_CoinNotEnough);
    EXPECT_TRUE(world.CanADSummonUp().mSuccess);
    // A balance equal to the price is enough.
    SetCoins(world.SummonTimesUpCost());
    EXPECT_TRUE(world.CanSummonUp().mSuccess);
    Fill(world);
    // The price can no longer be the reason, so a full world is what stops both summons.
    SetCoins(1e9);
    EXPECT_EQ(world.CanSummonUp().mCheckStatus, CheckStatus::Fail_MAX);
    EXPECT_EQ(world.CanADSummonUp().mCheckStatus, CheckStatus::Fail_MAX);
}

TEST_F(FactoryChecksTest, TheSpecialBallTakesCapacityFromSummons) {
    FactoryInfo& world = World(1);
    // Leaves exactly one place free, 4 of 5 taken, so the special ball alone must make the world
    // full.
    SummonUntil(world, 1, false, [&] { return world.mHeroNum() >= world.mHeroMaxNum() - 1; });
    SetCoins(1e9);
    EXPECT_TRUE(world.CanSummonUp().mSuccess);
    world.OnSuccessUpSpecialHero();
    EXPECT_EQ(world.mHeroNum(), world.mHeroMaxNum());
    EXPECT_EQ(world.CanSummonUp().mCheckStatus, CheckStatus::Fail_MAX);
}

TEST_F(FactoryChecksTest, LayoutChecksInOrder) {
    FactoryInfo& locked = Locked();
    // Level 16 is the last layout row of the tables, so this world is locked, at its maximum and
    // without coins at once; the lock must win.
    locked.mKeyLayoutLevel().SetVal(16);
    SetCoins(0);
    EXPECT_EQ(locked.CanUpLayout().mCheckStatus, CheckStatus::Fail_Locked);

    FactoryInfo& world = World(1);
    SetCoins(world.UpLayoutCost() - 1);
    EXPECT_EQ(world.CanUpLayout().mCheckStatus, CheckStatus::Fail_CoinNotEnough);
    EXPECT_TRUE(world.CanADUpLayout().mSuccess);
    SetCoins(world.UpLayoutCost());
    EXPECT_TRUE(world.UpLayout());
    // Within 0.1 s of game time the next upgrade waits, also when it could not be paid.
    SetCoins(0);
    EXPECT_EQ(world.CanADUpLayout().mCheckStatus, CheckStatus::Fail_Wait);
    EXPECT_EQ(world.CanUpLayout().mCheckStatus, CheckStatus::Fail_Wait);
    Frame(0.05);
    EXPECT_EQ(world.CanUpLayout().mCheckStatus, CheckStatus::Fail_Wait);
    // 0.05 + 0.06 = 0.11 s have now passed, so the wait is over and the empty wallet shows
    // through.
    Frame(0.06);
    EXPECT_EQ(world.CanUpLayout().mCheckStatus, CheckStatus::Fail_CoinNotEnough);

    // The wait has run out and the coins suffice, which leaves the top level as the only obstacle.
    world.mKeyLayoutLevel().SetVal(16);
    SetCoins(1e12);
    EXPECT_EQ(world.CanUpLayout().mCheckStatus, CheckStatus::Fail_MAX);
    EXPECT_EQ(world.CanADUpLayout().mCheckStatus, CheckStatus::Fail_MAX);
}

TEST_F(FactoryChecksTest, IncomeChecksInOrderWithoutACap) {
    SetCoins(0);
    EXPECT_EQ(Locked().CanIncomeUp().mCheckStatus, CheckStatus::Fail_Locked);
    FactoryInfo& world = World(1);
    EXPECT_EQ(world.CanIncomeUp().mCheckStatus, CheckStatus::Fail_CoinNotEnough);
    // The counter is written directly to a height that a capped upgrade would refuse; only the
    // price still matters.
    world.mKeyIncomeLV().SetVal(5000);
    SetCoins(world.IncomeUpCost());
    EXPECT_TRUE(world.CanIncomeUp().mSuccess);
}

TEST_F(FactoryChecksTest, MergeChecksInOrderAndCarryTheLevel) {
    SetCoins(0);
    EXPECT_EQ(Locked().CanMergeHero().mCheckStatus, CheckStatus::Fail_Locked);
    FactoryInfo& world = World(1);
    // Level-2 balls can merge only while the layout level is above 2.
    world.mKeyLayoutLevel().SetVal(3);
    world.ResetLayout();
    EXPECT_EQ(world.CanMergeHero().mCheckStatus, CheckStatus::Fail_InvalidCondition);
    for (int i = 0; i < 3; ++i) world.OnSuccessUpSummon(2, false);
    // Balls that are not rolling (queued, flying) may not merge.
    EXPECT_EQ(world.CanMergeHero().mCheckStatus, CheckStatus::Fail_InvalidCondition);
    // Set by hand because no ball gets to roll here. The wallet is still empty, so the check moves
    // on from the balls to the price.
    for (const auto& hero : world.mHeros()) hero->mCanMerge = true;
    EXPECT_EQ(world.CanMergeHero().mCheckStatus, CheckStatus::Fail_CoinNotEnough);
    SetCoins(world.MergeHeroCost());
    const CheckResult result = world.CanMergeHero();
    ASSERT_TRUE(result.mSuccess);
    // The cast throws unless mData holds exactly an int, so the success is asserted first.
    EXPECT_EQ(std::any_cast<int>(result.mData), 2);
}

TEST_F(FactoryChecksTest, MergeLevelIsTheLowestWithThreeMergeableBalls) {
    struct MergeCase {
        const char* name;
        int layout;
        std::vector<int> levels;  // after the world's first level-1 ball
        int expected;
    };
    // The first ball counts too: in the third case it joins the two added level-1 balls, so levels
    // 1 and 3 both have three and 1 wins. An expected 0 means that no level can merge.
    for (const MergeCase& c : {MergeCase{"two of a kind", 5, {2, 2}, 0},
                               MergeCase{"four level-2 and two level-1", 5, {2, 2, 2, 2, 1}, 2},
                               MergeCase{"lowest level wins", 5, {3, 3, 3, 1, 1}, 1},
                               MergeCase{"layout level never merges", 5, {5, 5, 5}, 0},
                               MergeCase{"below it does", 6, {5, 5, 5}, 5}}) {
        // Empties the save so that balls of the previous case do not count. The managers are built
        // anew, so the world must be fetched again afterwards.
        FreshStart();
        FactoryInfo& world = World(1);
        world.mKeyLayoutLevel().SetVal(c.layout);
        world.ResetLayout();
        for (int level : c.levels) world.OnSuccessUpSummon(level, false);
        for (const auto& hero : world.mHeros()) hero->mCanMerge = true;
        EXPECT_EQ(world.CheckMergeHeroNum(), c.expected) << c.name;
    }
}

} // namespace
} // namespace model_test
