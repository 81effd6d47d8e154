#include "WindowRunFixture.h"

#include <cmath>

namespace {

using CoreLoopRunTest = WindowRunFixture;

constexpr const char* kRunner = "tap Win_MainWindow/mFreeRunner/btnMain";
constexpr const char* kIncome = "tap Win_MainWindow/mFreeIncome/btnMain";
constexpr const char* kMerge = "tap Win_MainWindow/mFreeMerge/btnMain";

TEST_F(CoreLoopRunTest, PaidSummonsSpendTheirCostAndAddBallsThatMergeForTheirCost) {
    StartFresh();
    EditSave([](engine::PrefsStore& s) {
        s.SetString("Coin", "1000");
        // Balls of level 1 merge once the track allows level 2.
        s.SetInt("Fac_Layout_Level_1", 2);
    });
    // Two summons make three balls of level 1; once they roll they may merge.
    RunResult run = Play({"wait 0.5", kRunner, "wait 0.2", kRunner, "wait 6", kMerge, "wait 0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.Has("[error]")) << run.output;
    const nlohmann::json state = State();
    const nlohmann::json world = World(state, 1);
    EXPECT_EQ(Int("Fac_Summon_Times_1"), 3);
    EXPECT_EQ(Int("Fac_Merge_Times_1"), 1);
    ASSERT_EQ(world["balls"].size(), 1u) << world.dump();
    EXPECT_EQ(world["balls"][0]["level"], 2);
    // Summons at 1 and 2 summons cost 20 and 30 (the shown prices); nothing was free.
    const double spent = 1000 + Earned(state, 1) - Coins();
    EXPECT_GT(spent, 50) << run.output;
    EXPECT_TRUE(state["dailyLimits"]["counts"].empty()) << state["dailyLimits"].dump();
    EXPECT_EQ(Count(run.output, "SuccessAD"), 0u);
}

TEST_F(CoreLoopRunTest, FreeUpgradesStopAtTheDailyCapAndANewDayStartsAgain) {
    StartFresh();
    EditSave([](engine::PrefsStore& s) { s.SetString("Coin", "0"); });
    std::vector<std::string> script{"wait 0.2"};
    for (int i = 0; i < 11; ++i) {
        script.push_back(kIncome);
        script.push_back("wait 0.05");
    }
    RunResult day1 = Play(script);
    ASSERT_EQ(day1.exitCode, 0) << day1.output;
    // Ten claims granted and counted; the eleventh press finds the button disabled.
    EXPECT_EQ(Count(day1.output, "SuccessAD adType CommonAD_Income"), 10u) << day1.output;
    EXPECT_EQ(Int("NoAdLimit_CommonAD_Income_2026_12_20"), 10);
    EXPECT_EQ(Int("Fac_Income_1"), 11);
    const nlohmann::json state = State();
    EXPECT_NEAR(Coins(), Earned(state, 1), 1e-9) << "a free upgrade charged coins";
    const nlohmann::json* income = Control(state, "MainWindow", {"mFreeIncome", "btnMain", "goADInfo"});
    ASSERT_TRUE(income);
    EXPECT_EQ((*income)["active"], false) << "the free badge still shows at the cap";
    const nlohmann::json* button = Control(state, "MainWindow", {"mFreeIncome", "btnMain"});
    ASSERT_TRUE(button);
    EXPECT_EQ((*button)["interactable"], false) << "a capped action stays pressable while coins are short";

    // The next morning the action is free again; leaving the game drops yesterday's counter.
    RunResult day2 = Play({"wait 0.2", kIncome, "wait 0.1", "focus false", "wait 0.1"}, "2026-12-21T08:00:00");
    ASSERT_EQ(day2.exitCode, 0) << day2.output;
    EXPECT_EQ(Int("NoAdLimit_CommonAD_Income_2026_12_21"), 1);
    EXPECT_FALSE(Has("NoAdLimit_CommonAD_Income_2026_12_20"));
    EXPECT_EQ(Int("Fac_Income_1"), 12);
}

TEST_F(CoreLoopRunTest, DuringTheVeryFirstMinutesAShortPurseOffersNothingFree) {
    RunResult first = Play({"wait 0.5", kIncome, "wait 0.2"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Count(first.output, "SuccessAD"), 0u);
    const nlohmann::json state = State();
    EXPECT_EQ(World(state, 1)["income"], 1);
    // One ball: nothing to merge, so no merge button at all; the first world has no way back.
    const nlohmann::json* merge = Control(state, "MainWindow", {"mFreeMerge"});
    ASSERT_TRUE(merge);
    EXPECT_EQ((*merge)["active"], false);
    EXPECT_EQ((*Control(state, "MainWindow", {"btnPre"}))["active"], false);
    EXPECT_EQ((*Control(state, "MainWindow", {"btnNext", "NextRedPoint"}))["active"], false);
}

TEST_F(CoreLoopRunTest, UnlockingWorldTwoAndSwitchingBackKeepsBothWorlds) {
    StartFresh();
    EditSave([](engine::PrefsStore& s) {
        s.SetString("Coin", "100000000");
        // The last size of world 1: the world is complete.
        s.SetInt("Fac_Layout_Level_1", 16);
    });
    // A completed world flags the locked world after it.
    RunResult completed = Play({"wait 0.8"});
    ASSERT_EQ(completed.exitCode, 0) << completed.output;
    nlohmann::json state = State();
    EXPECT_EQ((*Control(state, "MainWindow", {"btnNext", "NextRedPoint"}))["active"], true);

    RunResult toLocked = Play({"wait 0.5", "tap Win_MainWindow/btnNext", "wait 0.5"});
    ASSERT_EQ(toLocked.exitCode, 0) << toLocked.output;
    state = State();
    EXPECT_EQ(state["worlds"]["current"], 2);
    // Over a locked world only the way back is offered.
    EXPECT_EQ((*Control(state, "MainWindow", {"btnPre"}))["active"], true);
    EXPECT_EQ((*Control(state, "MainWindow", {"btnNext"}))["active"], false);
    for (const char* upgrade : {"mFreeIncome", "mFreeLayout", "mFreeRunner", "mFreeMerge"})
        EXPECT_EQ((*Control(state, "MainWindow", {upgrade}))["active"], false) << upgrade;
    const nlohmann::json* enter = Control(state, "NewWorldWindow", {"mBtnEnter"});
    ASSERT_TRUE(enter) << state["windows"].dump();

    RunResult unlock = Play({"wait 0.5", "tap Win_NewWorldWindow/mBtnEnter", "wait 2", "tap Win_MainWindow/btnPre",
                             "wait 1", "tap Win_MainWindow/btnNext", "wait 1"});
    ASSERT_EQ(unlock.exitCode, 0) << unlock.output;
    state = State();
    EXPECT_EQ(state["worlds"]["current"], 2);
    EXPECT_EQ(state["scene"]["world"], 2);
    const nlohmann::json one = World(state, 1), two = World(state, 2);
    EXPECT_EQ(two["unlocked"], true);
    EXPECT_EQ(one["layout"], 16);
    EXPECT_EQ(one["balls"].size(), 1u);
    EXPECT_GE(two["balls"].size(), 1u);
    EXPECT_EQ(two["layout"], 1);
    // World 1 paid for the unlock; its coins are its own and stay.
    EXPECT_LT(one["coins"].get<double>(), 100000000.0);
    EXPECT_FALSE(Control(state, "NewWorldWindow", {"mBtnEnter"})) << "the locked-world offer stays open";
}

} // namespace
