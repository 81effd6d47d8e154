/*
 * Tests the roster of worlds: creating and saving them, moving between them, paying to unlock the
 * next one, and passing reward events and time on to them. Moves and unlocks change the current
 * world, which also decides whose wallet the coin manager shows. The tests follow this through the
 * roster, the saved keys, the log and the FactoryChange messages counted by the fixture. The last
 * test reaches the same roster through the FactoryMgr facade.
 */
#include "EventLog.h"
#include "ModelFixture.h"
#include "framework/events/Send.h"
#include "framework/events/UIEvents.h"
#include "framework/persist/CfgKeys.h"
#include "game/model/CoinBean.h"
#include "ui/MsgTipWindow.h"

namespace model_test {
namespace {

using Gyrell::FactoryDataMgr;
using Gyrell::FactoryInfo;

class FactoryDataMgrTest : public ModelTest {
protected:
    // The listener is in place before the roster exists, so a message sent while it is created
    // would be counted too.
    void SetUp() override {
        ModelTest::SetUp();
        Send::RegisterMsg(SendType::FactoryChange,
                          BroadcastCallBack(this, [this](const SendArgs&) { ++factoryChanges; }));
        CreateRoster();
    }
    // The callback captures this fixture, so it must leave the bus before the fixture is
    // destroyed.
    void TearDown() override {
        Send::UnregisterMsg(SendType::FactoryChange, this);
        ModelTest::TearDown();
    }
    int factoryChanges = 0;
};

TEST_F(FactoryDataMgrTest, OnlyTheVeryFirstLaunchInitialisesWorldOne) {
    EXPECT_EQ(capture.Count("Init Fac Data"), 1u);
    for (const char* line : {"InitDic item.Key 1 ", "InitDic item.Key 2 ", "InitDic item.Key 3 "})
        EXPECT_EQ(capture.Count(line), 1u) << line;
    EXPECT_EQ(Roster().mFactoryDic().size(), 3u);
    EXPECT_TRUE(World(1).IsUnlock());
    EXPECT_FALSE(World(2).IsUnlock());
    EXPECT_EQ(World(1).mHeroNum(), 1);
    // The log capture lives on through the restart, so a count that is still 1 shows that the
    // second launch did not initialise world 1 again.
    Restart();
    EXPECT_EQ(capture.Count("Init Fac Data"), 1u);
    EXPECT_EQ(World(1).mHeroNum(), 1);
}

TEST_F(FactoryDataMgrTest, WorldsBeyondTheTableWrapOntoItsRows) {
    // NextFactor(true) moves on even into locked worlds, 1 to 4 here, with one FactoryChange per
    // step.
    for (int i = 0; i < 3; ++i) Roster().NextFactor(true);
    EXPECT_EQ(Roster().CurFacID(), 4);
    EXPECT_EQ(factoryChanges, 3);
    FactoryInfo& fourth = World(4);
    EXPECT_EQ(fourth.RefFactoryID(), 4);
    // The table has three rows, so world 4 starts over at row 1 while keeping its own number for
    // keys and prices.
    EXPECT_EQ(fourth.FacTemplateName(), "Factory_1");
    EXPECT_EQ(Roster().mFactoryDic().size(), 4u);
    EXPECT_EQ(&World(4), &fourth);  // created once, kept
    fourth.Init();
    EXPECT_EQ(Prefs().GetInt("Fac_Unlocked_4"), 1);
    // Init leaves the summon counter at 1, where the price is 20 times the world number: 4 × 20 =
    // 80.
    EXPECT_EQ(fourth.SummonTimesUpCost(), 80);
    EXPECT_EQ(Roster().FactoryOfID(0), nullptr);
    Roster().NextFactor(false);
    EXPECT_EQ(Roster().CurFacID(), 3);
}

TEST_F(FactoryDataMgrTest, AWorldIsPaidForWithTheCoinsOfTheWorldBeforeIt) {
    // One coin short of the 16,000,000 that world 2 costs. The failed attempt must show the
    // message and leave the current world as it is.
    World(1).mCoinBean().ForceSetCoin(15999999);
    EXPECT_EQ(Roster().CanUnlock(2).mCheckStatus, CheckStatus::Fail_CoinNotEnough);
    EXPECT_FALSE(Roster().UnlockAndEnter(2));
    EXPECT_EQ(MsgTipWindow::Instance()->txtTitle(), "Msg_CheckFailed");
    EXPECT_EQ(factoryChanges, 0);

    World(1).mCoinBean().ForceSetCoin(16000000);
    EXPECT_TRUE(Roster().CanUnlock(2).mSuccess);
    EventLog events;
    EXPECT_TRUE(Roster().UnlockAndEnter(2));
    // The whole price came out of the wallet of world 1: 16,000,000 − 16,000,000 = 0.
    EXPECT_EQ(World(1).mCoinBean().mCoin(), 0);
    EXPECT_EQ(Roster().CurFacID(), 2);
    EXPECT_EQ(factoryChanges, 1);
    EXPECT_EQ(events.Count("FactoryUnlock 2"), 1u);
    EXPECT_EQ(World(2).mHeroNum(), 1);
    EXPECT_EQ(Coins().mCoin(), 0);  // the balance of world 2 now
    EXPECT_EQ(Prefs().GetInt("FacMgr_CurFacID"), 2);

    const CheckResult again = Roster().CanUnlock(2);  // unlocked: the default failure
    EXPECT_FALSE(again.mSuccess);
    EXPECT_EQ(again.mCheckStatus, CheckStatus::Fail);
}

TEST_F(FactoryDataMgrTest, UnlockingByTheCurrentBalancePaysFromTheCurrentWorld) {
    Roster().NextFactor(true);
    Roster().NextFactor(true);  // on locked world 3, whose own wallet is current
    // World 3 costs 2 × 16,000,000. The coins land in its own wallet, so CanUnlock, which looks at
    // world 2, still refuses, while the ByGlobal calls accept.
    Coins().AddCoin(32000000);
    EXPECT_EQ(Roster().CanUnlock(3).mCheckStatus, CheckStatus::Fail_CoinNotEnough);  // world 2 has nothing
    EXPECT_TRUE(Roster().CanUnlockByGlobal(3).mSuccess);
    EXPECT_TRUE(Roster().TryUnlockByGlobal(3));
    EXPECT_EQ(World(3).mCoinBean().mCoin(), 0);
    EXPECT_TRUE(World(3).IsUnlock());
}

TEST_F(FactoryDataMgrTest, NavigationOffersWhatTheWorldsAllow) {
    struct NavState {
        bool pre, next, unlock;
    };
    auto state = [this] { return NavState{Roster().IsShowPre(), Roster().IsShowNext(), Roster().IsShowUnlock()}; };
    auto expect = [&](NavState want, const char* where) {
        NavState got = state();
        EXPECT_EQ(got.pre, want.pre) << where;
        EXPECT_EQ(got.next, want.next) << where;
        EXPECT_EQ(got.unlock, want.unlock) << where;
    };
    // Next is offered while the current world is unlocked, unlock only if the world after it is
    // also still locked, and previous from world 2 on.
    expect({false, true, true}, "world 1, world 2 locked");
    Roster().NextFactor(true);
    expect({true, false, false}, "locked world 2");
    // Init unlocks the world directly, without coins and without moving the roster.
    World(2).Init();
    expect({true, true, true}, "world 2 unlocked, world 3 locked");
    World(3).Init();
    expect({true, true, false}, "world 2, world 3 unlocked");
    EXPECT_TRUE(FactoryMgr::Instance().mIsUnlock());
    EXPECT_EQ(FactoryMgr::Instance().CurFacID(), 2);
}

TEST_F(FactoryDataMgrTest, RewardEventsAddBallsToTheCurrentWorld) {
    FactoryInfo& world = World(1);
    world.mKeyLayoutLevel().SetVal(4);
    world.ResetLayout();
    world.OnSuccessUpSummon(3, false);
    // The ball arrives at level 3, not at the level 1 of the world's first ball.
    Tansy::EventManager::Broadcast(UIEventSummonHeroByAD());
    EXPECT_EQ(world.HeroCountOfLevel(3), 2);

    // Sets the type for the whole level and adds one ball of it; the type is saved as a number
    // under the world and level.
    Tansy::EventManager::Broadcast(UIEventHeroSelected(2, 2));
    EXPECT_EQ(world.GetHeroLevelType(2), Gyrell::HeroType::Legend);
    EXPECT_EQ(world.HeroCountOfLevel(2), 1);
    EXPECT_EQ(world.HeroLevel2Template(2), "Gyrell/Hero/Ball_2_Legend");
    EXPECT_EQ(Prefs().GetInt("Fac_1_HeroLV_2_Type"), 2);

    Tansy::EventManager::Broadcast(UIEventSpecialHeroByAD());
    EXPECT_NE(world.mSpecialHero(), nullptr);
    EXPECT_EQ(world.mSummonTimes(), 4);

    // The price of world 2 is ready beforehand, so the first event cannot fail for lack of coins.
    // It does nothing because it acts on the current world, and world 1 is already unlocked.
    World(1).mCoinBean().ForceSetCoin(16000000);
    Tansy::EventManager::Broadcast(UIEventEnterNextWorld());  // the current world is unlocked
    EXPECT_EQ(Roster().CurFacID(), 1);
    Roster().NextFactor(true);
    Tansy::EventManager::Broadcast(UIEventEnterNextWorld());
    EXPECT_TRUE(World(2).IsUnlock());
}

TEST_F(FactoryDataMgrTest, TheRosterTicksExpiryInEveryWorld) {
    World(2).Init();
    World(2).OnSuccessUpSpecialHero();
    World(1).OnSuccessUpSpecialHero();
    // Moves only the wall clock and runs no frame, so the expiry cannot depend on game time.
    engine::WallClock::Advance(61);
    EventLog events;
    Roster().LogicUpdate();
    // Ball ids are shared by the worlds and follow creation: the special ball of world 2 was made
    // first and has 10003. The expiries still come in world order.
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"ReloadHero 1 10004 false", "ReloadHero 2 10003 false"}));
}

TEST_F(FactoryDataMgrTest, TheFacadeForwardsToTheRoster) {
    FactoryMgr& facade = FactoryMgr::Instance();
    World(1).OnSuccessUpSummon(1, false);
    // Two level-1 balls at 4 coins each, times layout level 1, divided by 10, give 0.8.
    EXPECT_DOUBLE_EQ(facade.IncomeBasePerSec(), 8 * 1 / 10.0);
    EXPECT_EQ(facade.CurMaxHeroLevel(), 1);
    EXPECT_EQ(facade.CurMaxHeroShowTemplate(), "Gyrell/Hero/Ball_1");
    EXPECT_FALSE(facade.mCanUnlock());
    // The facade asks about the current world, so it must stand on locked world 2, which world 1
    // then pays for.
    Roster().NextFactor(true);
    World(1).mCoinBean().ForceSetCoin(16000000);
    EXPECT_TRUE(facade.mCanUnlock());
    EXPECT_TRUE(facade.UnlockCurWorld());
    EXPECT_TRUE(facade.mIsUnlock());
    EXPECT_EQ(facade.mICoin, nullptr);  // coins go through the coin manager

    // The next Instance() call makes a facade without registrations; the roster itself still
    // exists.
    FactoryMgr::DestroyInstance();
    EXPECT_EQ(FactoryMgr::Instance().CurFacID(), 0);  // nothing registered answers nothing
}

} // namespace
} // namespace model_test
