#include "WindowRunFixture.h"

namespace {

using FlyerRunTest = WindowRunFixture;

// A minute into the game the flyer comes in from the side; a player's tap on it, where it
// hovers on the screen, takes it away and opens its offer.
TEST_F(FlyerRunTest, ATapOnTheHoveringFlyerOpensItsOffer) {
    StartFresh();
    // 60 s to the flyer, 2 s of entry, then hovering.
    RunResult run = Play({"wait 64", "tap Win_FlyWrapperWindow/mFlyRewardTrans/btnReward", "wait 1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "OnShowFlyReward"), 1u);
    const nlohmann::json state = State();
    const nlohmann::json* claim = Control(state, "FlyRewardWindow", {"bg", "btnSumit"});
    ASSERT_TRUE(claim) << state["windows"].dump();
    EXPECT_EQ((*claim)["active"], true);
}

// Without a tap the offer never opens by itself.
TEST_F(FlyerRunTest, TheOfferStaysClosedWhileTheFlyerIsLeftAlone) {
    StartFresh();
    RunResult run = Play({"wait 64"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "OnShowFlyReward"), 1u);
    EXPECT_FALSE(Control(State(), "FlyRewardWindow", {"bg", "btnSumit"}));
}

} // namespace
