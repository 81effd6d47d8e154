/*
 * Runs FactoryInfo's actions (summon, merge, layout, income, special ball) on a roster with its
 * save and checks results, event order, saved keys and opened windows. The Up... methods and
 * MergeHero check and charge first, while the OnSuccess... methods grant the result without
 * payment, which tests use to build up a world. World 1 is current after a fresh start, so
 * SetCoins fills its wallet. FreshStart begins again from nothing, whereas Restart reloads the
 * existing save.
 */
#include "EventLog.h"
#include "ModelFixture.h"
#include "framework/persist/CfgKeys.h"
#include "game/model/CoinBean.h"
#include "game/model/FactoryKeyNames.h"
#include "ui/MsgTipWindow.h"
#include "ui/NewFloorWindow.h"
#include "ui/RateWindow.h"

namespace model_test {
namespace {

using Gyrell::FactoryInfo;
using Gyrell::HeroInfo;

// Gives each test a created roster whose world 1 is unlocked and holds one level-1 ball with ID 0.
class FactoryActionsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        CreateRoster();
        Frame(1);
    }
    // World 1 on layout `layout` with balls of `levels` added to its first level-1 ball, all
    // rolling.
    FactoryInfo& WorldWith(int layout, const std::vector<int>& levels) {
        // The layout is raised before the balls are added because it sets how many the world can
        // hold, and a summon without room gives none. Writing the key directly skips the cost, and
        // ResetLayout then applies it.
        FactoryInfo& world = World(1);
        world.mKeyLayoutLevel().SetVal(layout);
        world.ResetLayout();
        for (int level : levels) world.OnSuccessUpSummon(level, false);
        for (const auto& hero : world.mHeros()) hero->mCanMerge = true;
        return world;
    }
    // Levels in the order of the records, not of the places: a merged ball is appended at the end
    // even when it takes a low place.
    std::vector<int> Levels(const FactoryInfo& world) {
        std::vector<int> levels;
        for (const auto& hero : world.mHeros()) levels.push_back(hero->mLevel());
        return levels;
    }
    void SetCoins(double coins) { Coins().mCoinBean().ForceSetCoin(coins); }
};

TEST_F(FactoryActionsTest, TheVeryFirstLaunchUnlocksWorldOneWithOneBall) {
    // Built before the start so that the events of the start itself are recorded.
    EventLog events;
    FreshStart();
    EXPECT_EQ(capture.Count("Init Fac Data"), 2u);  // the fixture's start and this one
    // The first three reloads are the worlds being loaded; the rest is world 1 being unlocked,
    // with its own reload, its first ball and its reports.
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"ReloadLayout 1", "ReloadLayout 2", "ReloadLayout 3", "ReloadLayout 1",
                                        "AddHero 1 0", "Report AddHero", "FactoryUnlock 1", "Report UnlockFloor"}));
    FactoryInfo& world = World(1);
    EXPECT_EQ(Levels(world), std::vector<int>{1});
    EXPECT_EQ(Roster().CurFacID(), 1);
    // The free first ball already counts as one summon, so the saved counter reads 2 after the
    // paid one.
    EXPECT_EQ(world.SummonTimesUpCost(), 20);
    SetCoins(20);
    ASSERT_TRUE(world.UpSummon());
    EXPECT_EQ(world.SummonTimesUpCost(), 40);

    // The default of -1 tells a missing key from a stored 0. The item counter reaches 2 although
    // the balls are numbered 0 and 1, because a summon draws an item ID even where places serve as
    // IDs.
    for (auto [key, value] : {std::pair{"Fac_Unlocked_1", 1}, {"Fac_Summon_Times_1", 2}, {"Fac_Layout_Level_1", 1},
                              {"Fac_1_Hero_0_lv", 1}, {"Fac_1_Hero_1_lv", 1}, {"Global_MaxItemID", 2}})
        EXPECT_EQ(Prefs().GetInt(key, -1), value) << key;
    EXPECT_EQ(Prefs().GetString("Fac_Hero_Pos_1"), "0,1");
    EXPECT_FALSE(Prefs().HasKey("Fac_1_Hero_0_Pos"));  // the old scheme keeps no position
}

TEST_F(FactoryActionsTest, PaidActionsSpendTheCostBeforeRaisingTheCounter) {
    struct PaidCase {
        const char* name;
        bool (FactoryInfo::*action)();
        double cost;
        std::vector<std::string> events;
        const char* counterKey;
        int counter;
    };
    // Every case starts from a fresh world, so its counter goes from 1 to 2, and with cost + 5
    // coins the balance must end at 5. CoinChange leads each list, which shows that payment comes
    // before the effect.
    for (const PaidCase& c :
         {PaidCase{"summon", &FactoryInfo::UpSummon, 20,
                   {"CoinChange 5 25 -20", "AddHero 1 1", "Report AddHero"}, "Fac_Summon_Times_1", 2},
          PaidCase{"income", &FactoryInfo::UpIncome, 20,
                   {"CoinChange 5 25 -20", "UpgradeAttr", "Report UpgradeIncome"}, "Fac_Income_1", 2},
          PaidCase{"layout", &FactoryInfo::UpLayout, 1000,
                   {"CoinChange 5 1005 -1000", "ReloadLayout 1", "FloorUnlock 1 2", "Report UnlockFloor"},
                   "Fac_Layout_Level_1", 2}}) {
        FreshStart();
        Frame(1);
        FactoryInfo& world = World(1);
        SetCoins(c.cost + 5);
        // Created after SetCoins, so the forced balance is not among the recorded events.
        EventLog events;
        EXPECT_TRUE((world.*c.action)()) << c.name;
        EXPECT_EQ(events.Take(), c.events) << c.name;
        EXPECT_EQ(Prefs().GetInt(c.counterKey), c.counter) << c.name;
        EXPECT_EQ(world.mCoinBean().mCoin(), 5) << c.name;
    }
    // Relies on the layout case being the last in the list: its world is still loaded, on layout 2
    // with room for seven.
    EXPECT_EQ(World(1).mHeroMaxNum(), 7);
}

TEST_F(FactoryActionsTest, AFailedPaidActionShowsItsTipAndChangesNothing) {
    struct TipCase {
        const char* name;
        bool (FactoryInfo::*action)();
        const char* tip;
    };
    // Ten coins are below the cost of 20 for a summon or an income step. Income has a tip of its
    // own for that; the other actions share the general one.
    for (const TipCase& c : {TipCase{"summon", &FactoryInfo::UpSummon, "Msg_CheckFailed"},
                             TipCase{"merge", &FactoryInfo::MergeHero, "Msg_CheckFailed"},
                             TipCase{"layout", &FactoryInfo::UpLayout, "Msg_CheckFailed"},
                             TipCase{"income", &FactoryInfo::UpIncome, "Msg_NoEnoughtGold"}}) {
        FreshStart();
        Frame(1);
        SetCoins(10);
        EventLog events;
        EXPECT_FALSE((World(1).*c.action)()) << c.name;
        EXPECT_TRUE(events.Take().empty()) << c.name;
        ASSERT_TRUE(MsgTipWindow::IsOpen()) << c.name;
        EXPECT_EQ(MsgTipWindow::Instance()->txtTitle(), c.tip) << c.name;
        EXPECT_EQ(World(1).mCoinBean().mCoin(), 10) << c.name;
        // Still the one summon counted for the first ball.
        EXPECT_EQ(World(1).mSummonTimes(), 1) << c.name;
    }
}

TEST_F(FactoryActionsTest, AMergeTakesTheLowestPlacesAndAnnouncesANewLevel) {
    // Place 0 holds the first level-1 ball; places 1–4 level 2, place 5 level 1.
    FactoryInfo& world = WorldWith(3, {2, 2, 2, 2, 1});
    // Level 2 has four balls and level 1 just two, so 2 is the level to merge.
    ASSERT_EQ(world.CheckMergeHeroNum(), 2);
    // Exactly the cost of the first merge, which leaves 0.
    SetCoins(50);
    EventLog events;
    ASSERT_TRUE(world.MergeHero());
    // With places as IDs the new ball's ID is one of the merged ones.
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"CoinChange 0 50 -50", "MergeHero 1 1 [1,2,3]", "Report MergeHero"}));
    // Places 1, 2 and 3 are used up and the level-2 ball on place 4 stays. The new ball takes
    // place 1 but comes last in the records, as in the saved list "0,4,5,1".
    EXPECT_EQ(Levels(world), (std::vector<int>{1, 2, 1, 3}));
    EXPECT_EQ(world.HeroOfID(1)->mHeroPos(), 1);
    EXPECT_EQ(Prefs().GetString("Fac_Hero_Pos_1"), "0,4,5,1");
    EXPECT_EQ(Prefs().GetInt("Fac_Merge_Times_1"), 1);
    EXPECT_EQ(Prefs().GetInt("Fac_1_Hero_1_lv"), 3);
    EXPECT_FALSE(Prefs().HasKey("Fac_1_Hero_2_lv"));  // a merged ball's keys leave the save
    EXPECT_EQ(world.MergeHeroCost(), 126);
    EXPECT_FALSE(world.HeroOfID(1)->mCanMerge);  // a new ball rolls before it may merge

    ASSERT_TRUE(NewFloorWindow::IsOpen());
    NewFloorWindow& window = *NewFloorWindow::Instance();
    EXPECT_EQ(window.mHeroLV, 3);
    // A level-1 ball has a base price of 4 and level 3 is worth 12 times that, so 48.
    EXPECT_EQ(window.mPrice(), "+48");
    EXPECT_EQ(window.ShownModelPath(), "Gyrell/Hero/Ball_3");
    // Closes the window, so that the check at the end can tell whether the second merge opened it
    // again.
    window.OnClickOK();

    // A second level-3 ball is no new level.
    world.OnSuccessUpSummon(2, false);
    world.OnSuccessUpSummon(2, false);
    for (const auto& hero : world.mHeros()) hero->mCanMerge = true;
    world.OnSuccessMergeHero();
    EXPECT_EQ(world.HeroCountOfLevel(3), 2);
    EXPECT_FALSE(NewFloorWindow::IsOpen());
}

TEST_F(FactoryActionsTest, ANewHighestLevelRaisesTheSummonLevelAndTheBallsBelowIt) {
    launch->mHeroSummonLevelRelateType = HeroSummonLevelRelateType::ChangeByHeroMax;
    // Levels 1, 5, 6, 6, 6 on layout 7: the merge makes the first level 7 while the highest
    // remaining ball is level 5, so the summon level becomes 5 − 3 = 2.
    FactoryInfo& world = WorldWith(7, {5, 6, 6, 6});
    EventLog events;
    world.OnSuccessMergeHero();
    EXPECT_EQ(world.mSummonDefaultLV(), 2);
    // The lift of ball 0 to the new summon level is announced before the merge that caused it. The
    // level-5 ball is above that level and stays as it is.
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"ReloadHero 1 0 true", "MergeHero 1 2 [2,3,4]", "Report MergeHero"}));
    EXPECT_EQ(capture.Count("UpgradeHero 0"), 1u);
    EXPECT_EQ(Levels(world), (std::vector<int>{2, 5, 7}));
    // A level of 0 asks for the world's default summon level, now 2.
    EXPECT_EQ(world.OnSuccessUpSummon(0, false)->mLevel(), 2);
}

TEST_F(FactoryActionsTest, AGrantedMergeWithoutAMergeLevelDoesNothing) {
    // Three equal balls are not enough here: level 5 on layout 5 yields no merge level, while
    // level 6 on layout 7 did in the test above.
    FactoryInfo& world = WorldWith(5, {5, 5, 5});
    EventLog events;
    world.OnSuccessMergeHero();
    EXPECT_EQ(capture.Count("OnSuccessMergeHero level is zero"), 1u);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(world.mMergeTimes(), 0);
}

TEST_F(FactoryActionsTest, AGrantedSummonWithoutRoomGivesNothing) {
    FactoryInfo& world = World(1);
    SummonUntil(world, 0, false, [&] { return world.mHeroNum() >= world.mHeroMaxNum(); });
    const int summons = world.mSummonTimes();
    EventLog events;
    // Without room the call returns null, raises no event and leaves the summon counter alone.
    EXPECT_EQ(world.OnSuccessUpSummon(0, true), nullptr);
    EXPECT_EQ(capture.Count("OnSuccessUpSummon fail "), 1u);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(world.mSummonTimes(), summons);
}

TEST_F(FactoryActionsTest, TheRatingPromptComesOnTheFifteenthSummonOfWorldOne) {
    struct RateCase {
        int facID;
        bool showRate;
        bool prompted;
    };
    // World 1 with the prompt allowed, world 1 with it suppressed, and another world with it
    // allowed: just the first may prompt.
    for (const RateCase& c : {RateCase{1, true, true}, {1, false, false}, {2, true, false}}) {
        FactoryInfo& world = World(c.facID);
        // After a fresh start world 2 is still locked and has to be opened first.
        if (!world.IsUnlock()) world.Init();
        world.mKeyLayoutLevel().SetVal(7);
        world.ResetLayout();
        // Stops at 14, so the next call is the fifteenth summon.
        SummonUntil(world, 1, true, [&] { return world.mSummonTimes() >= 14; });
        EXPECT_FALSE(RateWindow::IsOpen());
        world.OnSuccessUpSummon(1, c.showRate);
        EXPECT_EQ(RateWindow::IsOpen(), c.prompted) << "world " << c.facID << " showRate " << c.showRate;
        // In the second case this call does allow the prompt, yet the window stays closed: a
        // suppressed fifteenth is not made up for later.
        world.OnSuccessUpSummon(1, true);  // the 16th never prompts
        EXPECT_EQ(RateWindow::IsOpen(), c.prompted);
        // Resets the counters and closes the window the first case opened, which the next round
        // expects to be closed.
        FreshStart();
    }
}

TEST_F(FactoryActionsTest, TheSpecialBallLivesSixtySecondsOfWallClock) {
    FactoryInfo& world = World(1);
    EventLog events;
    HeroInfo& special = *world.OnSuccessUpSpecialHero();
    // Copied now because the later lookups, after the ball has been removed, go by ID.
    const int id = special.mHeroID();
    EXPECT_EQ(id, 10002);  // item ID 2 (the first ball drew 1) plus 10000
    // Unlike a regular summon, no "Report AddHero" follows.
    EXPECT_EQ(events.Take(), std::vector<std::string>{"AddHero 1 10002"});
    EXPECT_EQ(special.mLevel(), 1);
    EXPECT_EQ(special.mHeroPos(), id);  // holds no place
    EXPECT_EQ(world.mSummonTimes(), 1);  // not a summon
    EXPECT_EQ(special.TemplatePath(), "Gyrell/Hero/SpecialHero");
    EXPECT_EQ(special.TriggerAddCoin(), 8);  // twice the regular balls' base prices
    EXPECT_EQ(world.mCoinBean().mCoin(), 8);
    // Drops the coin events of the payout, leaving the log empty for the expiry.
    events.Take();

    engine::WallClock::Advance(59);
    Roster().LogicUpdate();
    EXPECT_EQ(special.mSpecialLeftSecs(), 1);
    EXPECT_FALSE(special.mIsExpired());
    engine::WallClock::Advance(1);
    EXPECT_FALSE(special.mIsExpired());  // 60 s is the last second
    // 61 s in all. The ball now counts as expired, but its record stays until the next
    // LogicUpdate, which announces the removal and deletes its keys.
    engine::WallClock::Advance(1);
    EXPECT_TRUE(special.mIsExpired());
    EXPECT_EQ(special.mSpecialLeftSecs(), 0);
    Roster().LogicUpdate();
    EXPECT_EQ(events.Take(), std::vector<std::string>{"ReloadHero 1 10002 false"});
    EXPECT_EQ(world.HeroOfID(id), nullptr);
    EXPECT_EQ(Prefs().GetString("Fac_Hero_Pos_1"), "0");
    EXPECT_FALSE(Prefs().HasKey("Fac_1_Hero_10002_IsSpecial"));
    Restart();
    EXPECT_EQ(Levels(World(1)), std::vector<int>{1});
}

// Item IDs are shared by the worlds: the first balls draw 1 and 3, the special ones 2 and 4, hence
// 10002 and 10004. After 600 s both are past their 60 s, and the start itself removes them, so the
// log is built before Restart.
TEST_F(FactoryActionsTest, ASpecialBallThatExpiredWhileTheGameWasClosedIsGoneAtStart) {
    World(1).OnSuccessUpSpecialHero();
    World(2).Init();
    World(2).OnSuccessUpSpecialHero();
    engine::WallClock::Advance(600);
    EventLog events;
    Restart();
    EXPECT_EQ(events.Count("ReloadHero 1 10002 false"), 1u);
    EXPECT_EQ(events.Count("ReloadHero 2 10004 false"), 1u);
    EXPECT_EQ(World(1).mHeroNum(), 1);
    EXPECT_EQ(World(2).mHeroNum(), 1);
}

TEST_F(FactoryActionsTest, UpgradingABallOnlyEverRaisesIt) {
    FactoryInfo& world = WorldWith(6, {5});
    HeroInfo& five = *world.HeroOfID(1);
    EventLog events;
    // A target below the current level 5 is ignored without an event.
    five.TryUpgradeHero(3);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(five.mLevel(), 5);
    five.SetmHeroPos(4);  // places are IDs in the old scheme
    EXPECT_EQ(five.mHeroPos(), 1);
    EXPECT_EQ(five.mHeroOrder(), 1);
    // An ID the world does not hold gives 0.
    EXPECT_EQ(world.OrderOfHero(77), 0);

    HeroInfo& one = *world.HeroOfID(0);
    // Read before the upgrade, since the price follows the ball's level.
    const double before = one.UnitPrice();
    one.TryUpgradeHero(3);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"ReloadHero 1 0 true"});
    EXPECT_EQ(one.UnitPrice(), 12 * before);
    EXPECT_EQ(one.TemplatePath(), "Gyrell/Hero/Ball_3");
}

TEST_F(FactoryActionsTest, KeyNamesOfBothSchemes) {
    struct KeyCase {
        int facID;
        bool oldMode;
        Gyrell::FactoryKeyNames names;
    };
    // In the old scheme world 1's balance key is plain "Coin" while world 2's has a prefix; the
    // new scheme puts the world number before the name for all keys.
    for (const KeyCase& c :
         {KeyCase{1, true, {"Fac_Unlocked_1", "Fac_Hero_Pos_1", "Coin", "Fac_Income_1", "Fac_Summon_Times_1",
                            "Fac_Merge_Times_1", "Fac_Layout_Level_1"}},
          KeyCase{2, true, {"Fac_Unlocked_2", "Fac_Hero_Pos_2", "Fac_2_Coin", "Fac_Income_2", "Fac_Summon_Times_2",
                            "Fac_Merge_Times_2", "Fac_Layout_Level_2"}},
          KeyCase{1, false, {"Fac_1_Unlocked", "Fac_1_HeroIDs", "Fac_1_Coin", "Fac_1_Income", "Fac_1_Summon",
                             "Fac_1_Merge", "Fac_1_Layout"}}}) {
        const Gyrell::FactoryKeyNames names = Gyrell::FactoryKeyNames::For(c.facID, c.oldMode);
        // Compared name by name, so a field added to FactoryKeyNames goes unchecked until it is
        // put in both lists.
        EXPECT_EQ(std::vector({names.unlocked, names.heroIDs, names.coin, names.income, names.summon, names.merge,
                               names.layout}),
                  std::vector({c.names.unlocked, c.names.heroIDs, c.names.coin, c.names.income, c.names.summon,
                               c.names.merge, c.names.layout}));
    }
    EXPECT_EQ(Gyrell::FactoryKeyNames::HeroLevelType(3, 7), "Fac_3_HeroLV_7_Type");
    EXPECT_EQ(Gyrell::FactoryKeyNames::HeroLevelRewarded(3, 7), "Fac_3_HeroLV_7_Rewarded");
}

TEST_F(FactoryActionsTest, WithoutTheOldModeBallsHaveItemIDsAndPositionKeys) {
    // Set before FreshStart so that the world is created under the new scheme.
    tune = [](Gyrell::GameLaunch& l) { l.mUseOldMode = false; };
    FreshStart();
    FactoryInfo& world = World(1);
    world.mKeyLayoutLevel().SetVal(3);
    world.ResetLayout();
    world.OnSuccessUpSummon(2, false);
    world.OnSuccessUpSummon(2, false);
    world.OnSuccessUpSummon(2, false);
    EXPECT_EQ(Prefs().GetString("Fac_1_HeroIDs"), "1,2,3,4");
    // IDs start at 1 and places at 0, so ball 3 is on place 2.
    EXPECT_EQ(Prefs().GetInt("Fac_1_Hero_3_Pos", -1), 2);
    EXPECT_EQ(Prefs().GetInt("Fac_1_Unlocked"), 1);
    EXPECT_FALSE(Prefs().HasKey("Fac_Unlocked_1"));
    for (const auto& hero : world.mHeros()) hero->mCanMerge = true;
    EventLog events;
    world.OnSuccessMergeHero();
    // The new ball draws the next item ID, 5, instead of reusing a merged one, but still takes the
    // lowest freed place, 1.
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"MergeHero 1 5 [2,3,4]", "Report MergeHero"}));
    EXPECT_EQ(world.HeroOfID(5)->mHeroPos(), 1);
    EXPECT_TRUE(Prefs().HasKey("Fac_1_Hero_2_Pos"));  // a deleted ball's position key stays
    EXPECT_FALSE(Prefs().HasKey("Fac_1_Hero_2_lv"));
    Coins().AddCoin(3);
    EXPECT_EQ(Prefs().GetString("Fac_1_Coin"), "3");
}

} // namespace
} // namespace model_test
