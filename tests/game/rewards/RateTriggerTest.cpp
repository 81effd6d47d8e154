#include "game/model/FactoryKeyNames.h"
#include "game/model/ModelFixture.h"
#include "ui/RateWindow.h"

namespace {

// The one point of progress that asks for a rating: the 15th summon of the first world.
class RateTriggerTest : public model_test::ModelTest {
protected:
    // Restarts with world `facID` unlocked and summoned `summons` times before.
    void SummonedBefore(int facID, int summons) {
        Gyrell::FactoryKeyNames names = Gyrell::FactoryKeyNames::For(facID, true);
        Prefs().SetInt(names.unlocked, 1);
        Prefs().SetInt(names.summon, summons);
        Restart();
    }
};

TEST_F(RateTriggerTest, TheFifteenthSummonOfTheFirstWorldAsksEveryTime) {
    CreateRoster();
    SummonedBefore(1, 14);
    ASSERT_NE(World(1).OnSuccessUpSummon(0, true), nullptr);
    EXPECT_EQ(World(1).mSummonTimes(), 15);
    EXPECT_TRUE(RateWindow::IsOpen());
    RateWindow::Instance()->OnClickNo();
    ASSERT_NE(World(1).OnSuccessUpSummon(0, true), nullptr);  // the 16th does not ask
    EXPECT_FALSE(RateWindow::IsOpen());

    // Asked before, the 15th summon still asks: the request forces the window.
    SummonedBefore(1, 14);
    EXPECT_TRUE(RateMgr::Instance()->mIsShowRateWindow());
    World(1).OnSuccessUpSummon(0, true);
    EXPECT_TRUE(RateWindow::IsOpen());
}

TEST_F(RateTriggerTest, OtherWorldsAndSummonsThatMayNotPromptNeverAsk) {
    CreateRoster();
    SummonedBefore(2, 14);
    ASSERT_NE(World(2).OnSuccessUpSummon(0, true), nullptr);
    EXPECT_EQ(World(2).mSummonTimes(), 15);
    SummonedBefore(1, 14);
    ASSERT_NE(World(1).OnSuccessUpSummon(0, false), nullptr);
    EXPECT_EQ(World(1).mSummonTimes(), 15);
    EXPECT_FALSE(RateWindow::IsOpen());
    EXPECT_FALSE(RateMgr::Instance()->mIsShowRateWindow());
}

} // namespace
