/*
 * Checks how coins are held, saved and announced. CoinBean keeps a balance and a running total and
 * raises CoinChange at once, while CoinMgr picks the wallet in use and raises the throttled
 * CoinOptChange from LogicUpdate. An EventLog hears just what happens after it is built, so setup
 * changes made before it stay out of the expected lines.
 */
#include "EventLog.h"
#include "ModelFixture.h"
#include "framework/persist/CfgKeys.h"
#include "game/model/CoinBean.h"

namespace model_test {
namespace {

using CoinTest = ModelTest;

TEST_F(CoinTest, SpendingLowersTheBalanceOnlyAndEveryChangeIsAnnouncedAtOnce) {
    CoinBean& wallet = Coins().mGlobalCoinBean();
    wallet.AddCoin(120);
    EventLog events;
    wallet.AddCoin(-50);
    EXPECT_EQ(wallet.mCoin(), 70);
    EXPECT_EQ(wallet.mTotalCoin(), 120);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"CoinChange 70 120 -50"}));
    EXPECT_EQ(Prefs().GetString("Global_Coin"), "70");
    EXPECT_EQ(Prefs().GetString("Global_Coin_Total"), "120");

    // Forcing the balance to 0 clears the total as well, from 120, but the event reports the
    // balance alone: 0 - 70 = -70.
    wallet.ForceSetCoin(0);
    EXPECT_EQ(wallet.mTotalCoin(), 0);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"CoinChange 0 70 -70"}));
}

TEST_F(CoinTest, TheThrottledNoticeComesOncePerIntervalAndOnlyAfterAChange) {
    EventLog events;
    for (int i = 0; i < 3; ++i) Coins().AddCoin(10);
    EXPECT_EQ(events.Count("CoinOptChange"), 0u);
    for (int i = 0; i < 6; ++i) {  // 0.18 s: not yet past the interval
        Frame(0.03);
        Coins().LogicUpdate();
    }
    EXPECT_EQ(events.Count("CoinOptChange"), 0u);
    // The seventh frame brings the time to 0.21 s, past the interval, and the three additions
    // share one notice.
    Frame(0.03);
    Coins().LogicUpdate();
    EXPECT_EQ(events.Count("CoinOptChange"), 1u);
    EXPECT_EQ(events.Count("CoinChange 30 20 10"), 1u);

    events.Take();
    for (int i = 0; i < 10; ++i) {  // frames without a change announce nothing
        Frame(0.1);
        Coins().LogicUpdate();
    }
    EXPECT_TRUE(events.Take().empty());
}

TEST_F(CoinTest, WithTheRosterAttachedTheBalanceFollowsTheCurrentWorld) {
    Coins().AddCoin(5);  // before the roster: the global wallet
    Gyrell::FactoryDataMgr& roster = CreateRoster();
    EXPECT_EQ(Coins().mGlobalCoinBean().mCoin(), 5);
    Coins().AddCoin(100);
    EXPECT_EQ(World(1).mCoinBean().mCoin(), 100);
    EXPECT_EQ(Prefs().GetString("Coin"), "100");  // world 1's balance key in the old scheme

    roster.NextFactor(true);
    // World 2 has its own wallet, still empty; world 1's 100 is found again after switching back.
    EXPECT_EQ(Coins().mCoin(), 0);
    Coins().AddCoin(7);
    EXPECT_EQ(Prefs().GetString("Fac_2_Coin"), "7");
    roster.NextFactor(false);
    EXPECT_EQ(Coins().mCoin(), 100);
    EXPECT_EQ(Coins().mGlobalCoinBean().mCoin(), 5);
}

TEST_F(CoinTest, AReplacedBalanceKeyTakesTheBalanceButNotTheTotal) {
    Tansy::DoubleCfgKey other("Other_Coin", 40);
    Coins().ReplaceGlobalCoin(other);
    // The balance goes on from the new key's 40 to 42, while the total counts just the 2 added.
    Coins().AddCoin(2);
    EXPECT_EQ(other.Val(), 42);
    EXPECT_EQ(Coins().mCoin(), 42);
    EXPECT_EQ(Prefs().GetString("Global_Coin_Total"), "2");
    EXPECT_FALSE(Prefs().HasKey("Global_Coin"));
}

} // namespace
} // namespace model_test
