/*
 * Pins the numbers of the economy: upgrade and unlock costs, ball prices, income per second and
 * summon levels. Most tests run a table of cases, write the saved counter or launcher setting that
 * a formula reads, and compare the result with a value worked out by hand. No coins are spent, so
 * the formulas are tested apart from the checks that use them. The price tests also cover the
 * short texts shown for large numbers.
 */
#include "ModelFixture.h"
#include "framework/persist/CfgKeys.h"
#include "framework/util/Util.h"

#include <cmath>

namespace model_test {
namespace {

using Gyrell::FactoryInfo;
using Gyrell::HeroInfo;

class FactoryFormulaTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        CreateRoster();
    }
};

// One row of a cost table: the world, the value written to its saved counter, and the cost
// expected from the two.
struct CounterCase {
    int facID;
    int counter;
    double cost;
};

// The cases fit world × (20 × S + 3 × k²), with k = (S − 1) / 4 rounded down. For S = 9, k is 2
// and the cost 180 + 12 = 192; world 2 at S = 5 pays 2 × 103 = 206.
TEST_F(FactoryFormulaTest, SummonCost) {
    for (const CounterCase& c : {CounterCase{1, 0, 0}, {1, 1, 20}, {1, 2, 40}, {1, 4, 80}, {1, 5, 103}, {1, 9, 192},
                                 {1, 100, (3 * 24 * 24 + 2000)}, {2, 5, 206}, {3, 1, 60}}) {
        FactoryInfo& world = World(c.facID);
        world.mKeySummonLV().SetVal(c.counter);
        EXPECT_EQ(world.SummonTimesUpCost(), c.cost) << "world " << c.facID << ", S = " << c.counter;
    }
}

// The cases fit world × (50 + 75 × M + M²): M = 10 gives 50 + 750 + 100 = 900. The first merge is
// not free.
TEST_F(FactoryFormulaTest, MergeCost) {
    for (const CounterCase& c : {CounterCase{1, 0, 50}, {1, 1, 126}, {1, 2, 204}, {1, 10, 900}, {2, 1, 252}}) {
        FactoryInfo& world = World(c.facID);
        world.mKeyMergeTimes().SetVal(c.counter);
        EXPECT_EQ(world.MergeHeroCost(), c.cost) << "world " << c.facID << ", M = " << c.counter;
    }
}

// The cases fit world × (20 × I + 17.5 × (I − 1)²): I = 2 gives 40 + 17.5 = 57.5. The half coin
// must survive, so the cost is not rounded.
TEST_F(FactoryFormulaTest, IncomeCost) {
    for (const CounterCase& c : {CounterCase{1, 1, 20}, {1, 2, 57.5}, {1, 3, 130}, {1, 11, 1970}, {3, 2, 172.5}}) {
        FactoryInfo& world = World(c.facID);
        world.mKeyIncomeLV().SetVal(c.counter);
        EXPECT_EQ(world.IncomeUpCost(), c.cost) << "world " << c.facID << ", I = " << c.counter;
    }
}

// The world factor in these cases is 2 × world − 1, not the world number: world 2 pays 3 × 1,000
// and world 3 pays 5 × 8,000.
TEST_F(FactoryFormulaTest, LayoutCostUsesTheLastEntryFromLevelEightOn) {
    for (const CounterCase& c : {CounterCase{1, 1, 1000}, {1, 2, 8000}, {1, 3, 36000}, {1, 7, 4000000},
                                 {1, 8, 4000000}, {1, 15, 4000000}, {2, 1, 3000}, {3, 2, 40000}}) {
        FactoryInfo& world = World(c.facID);
        world.mKeyLayoutLevel().SetVal(c.counter);
        EXPECT_EQ(world.UpLayoutCost(), c.cost) << "world " << c.facID << ", L = " << c.counter;
    }
}

TEST_F(FactoryFormulaTest, ALongerLayoutCostTableStillEndsAtLevelEight) {
    // Each entry equals its index, so the cost tells which one was read: level 7 reads entry 7,
    // while level 8 jumps to the last entry, 10, past 8 and 9. The table is replaced after the
    // roster was made, so costs must be read from the launcher on each call.
    launch->mBaseLayoutUnlockCosts = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    FactoryInfo& world = World(1);
    for (const CounterCase& c : {CounterCase{1, 7, 7}, {1, 8, 10}, {1, 9, 10}, {1, 12, 10}}) {
        world.mKeyLayoutLevel().SetVal(c.counter);
        EXPECT_EQ(world.UpLayoutCost(), c.cost) << "L = " << c.counter;
    }
}

TEST_F(FactoryFormulaTest, BasePricesGrowPastTheEndOfThePriceTable) {
    struct PriceCase {
        int facID;
        int level;
        double price;
        const char* text;
    };
    // From level 10 on each level multiplies the price by 3.5. Level 16 is six steps further,
    // about 566.2 million, which shortens to 566M.
    const double level16 = 308000 * std::pow(3.5, 6);
    for (const PriceCase& c : {PriceCase{1, 1, 4, "4"}, {2, 1, 6, "6"}, {3, 1, 8, "8"}, {1, 3, 48, "48"},
                               {2, 7, 10800, "10.8K"}, {1, 10, 308000, "308K"}, {1, 11, 1078000, "1.08M"},
                               {1, 12, 3773000, "3.77M"}, {1, 16, level16, "566M"}, {1, 0, 0, "0"}}) {
        const double price = HeroInfo::UnitPriceExpr(c.facID, c.level);
        EXPECT_DOUBLE_EQ(price, c.price) << "world " << c.facID << ", level " << c.level;
        EXPECT_EQ(Util::ShortStr(price), c.text) << "world " << c.facID << ", level " << c.level;
    }
    // A merge takes three balls, and a ball is worth more than three of the level below. The range
    // runs across the end of the table.
    for (int level = 2; level <= 20; ++level)
        EXPECT_GT(HeroInfo::UnitPriceExpr(1, level), 3 * HeroInfo::UnitPriceExpr(1, level - 1)) << level;
}

TEST_F(FactoryFormulaTest, UnlockCostsAndTheirTexts) {
    struct UnlockCase {
        int facID;
        double cost;
        const char* text;
    };
    // The cost is 16,000,000 × (world − 1). World 1000 costs 15.984 billion, which three
    // significant digits round up to 16B.
    for (const UnlockCase& c : {UnlockCase{2, 16000000, "16M"}, {3, 32000000, "32M"}, {10, 144000000, "144M"},
                                {1000, 15984000000, "16B"}}) {
        EXPECT_EQ(Roster().UnlockCost(c.facID), c.cost) << c.facID;
        EXPECT_EQ(Util::ShortStr(Roster().UnlockCost(c.facID)), c.text) << c.facID;
    }
}

TEST_F(FactoryFormulaTest, BallPriceFollowsTypeIncomeAndProfit) {
    FactoryInfo& world = World(1);
    world.mKeyLayoutLevel().SetVal(4);
    world.ResetLayout();
    HeroInfo& level3 = *world.OnSuccessUpSummon(3, false);
    HeroInfo& level2 = *world.OnSuccessUpSummon(2, false);
    EXPECT_EQ(level3.UnitPrice(), 48);
    EXPECT_EQ(level2.UnitPrice(), 14);

    // The type scales the base price of 48: Rare by 1.5 to 72, Legend by 2.5 to 120.
    world.SetHeroLevelType(3, Gyrell::HeroType::Rare);
    EXPECT_EQ(level3.UnitPrice(), 72);
    world.SetHeroLevelType(3, Gyrell::HeroType::Legend);
    EXPECT_EQ(level3.UnitPrice(), 120);
    EXPECT_EQ(level2.UnitPrice(), 14);  // other levels keep their price

    HeroInfo& special = *world.OnSuccessUpSpecialHero();
    const double fixed = special.UnitPrice();
    // Twice the sum of the base prices, 132. The Legend type of level 3 is left out: 48 counts,
    // not 120. Later income and profit gains do not move this price either.
    EXPECT_EQ(fixed, 2 * (48 + 14 + 4));  // the first ball of world 1 is level 1

    world.OnSuccessUpIncome();  // +10 % for regular balls at once
    EXPECT_DOUBLE_EQ(level3.UnitPrice(), 132);
    EXPECT_DOUBLE_EQ(level2.UnitPrice(), 15.4);
    EXPECT_EQ(special.UnitPrice(), fixed);

    BufferMgr::Instance()->OpenProfitBuff(-1);
    EXPECT_DOUBLE_EQ(level3.UnitPrice(), 264);
    EXPECT_EQ(special.UnitPrice(), fixed);
    // IncomePerSec: every ball's price × L / 10.
    EXPECT_DOUBLE_EQ(world.IncomePerSec(), (264 + 30.8 + 8.8 + fixed) * 4 / 10);
}

TEST_F(FactoryFormulaTest, HighestSummonableLevelByTheLauncherRule) {
    FactoryInfo& world = World(1);
    world.mKeyLayoutLevel().SetVal(5);
    // ChangeBySize follows the layout level, 5 here; Unlimited answers the largest int.
    for (auto [rule, level] : {std::pair{HeroMaxLevelRelateType::Fixed, 16},
                               {HeroMaxLevelRelateType::ChangeBySize, 5},
                               {HeroMaxLevelRelateType::Unlimited, 2147483647}}) {
        launch->mHeroMaxLevelRelateType = rule;
        EXPECT_EQ(world.MaxSummonHeroLevel(), level) << ToString(rule);
    }
}

TEST_F(FactoryFormulaTest, SummonLevelByTheLauncherRule) {
    FactoryInfo& world = World(1);
    world.mKeyLayoutLevel().SetVal(10);
    world.ResetLayout();
    world.OnSuccessUpSummon(7, false);
    // Written after the summon, so that the rule by summon times sees exactly 300.
    world.mKeySummonLV().SetVal(300);
    for (auto [rule, level] : {std::pair{HeroSummonLevelRelateType::Fixed2One, 1},
                               {HeroSummonLevelRelateType::ChangeByHeroMax, 4},
                               {HeroSummonLevelRelateType::ChangeBySummonTimes, 3}}) {
        launch->mHeroSummonLevelRelateType = rule;
        // The default level is a stored result, so it must be worked out again after the rule
        // changes. The highest ball, level 7, gives 4, and 300 summons give 3.
        world.ResetSummonLV();
        EXPECT_EQ(world.mSummonDefaultLV(), level) << ToString(rule);
    }
}

} // namespace
} // namespace model_test
