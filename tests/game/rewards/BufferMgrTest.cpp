/*
 * Covers the timed buffs: double profit, which ends at a stored wall-clock time, and the speed
 * boost and auto collect, which count down scaled frame time. Tests open a buff, move time with
 * Run or with the wall clock alone, and compare the remaining time and the recorded events. Expiry
 * is announced from LogicUpdate, so advancing the clock by itself raises no closing event.
 */
#include "game/model/EventLog.h"
#include "game/model/ModelFixture.h"
#include "game/rewards/BuffInfo.h"

namespace model_test {
namespace {

class BufferMgrTest : public ModelTest {
protected:
    // Looked up on each call, so it follows the new manager when a test calls BufferMgr::Create
    // again.
    BufferMgr& Buffs() { return *BufferMgr::Instance(); }
    // `seconds` (a multiple of 0.25) of frames of 0.25 s, which sum up exactly, the buff
    // manager ticked in each.
    void Run(double seconds) {
        for (int frames = static_cast<int>(seconds / kFrame + 0.5); frames > 0; --frames) {
            Frame(kFrame);
            Buffs().LogicUpdate();
        }
    }
    static constexpr double kFrame = 0.25;
};

TEST_F(BufferMgrTest, DoubleProfitClaimsAddUpWhileItRuns) {
    EventLog events;
    Buffs().OpenProfitBuff(60);
    engine::WallClock::Advance(20);
    Buffs().OpenProfitBuff(60);
    // 60 s less the 20 s passed plus another 60 s gives 100. The 60 s maximum checked below is not
    // a cap on the sum.
    EXPECT_EQ(Buffs().mProfitBuff().LeftTime(), 100);
    EXPECT_EQ(Buffs().QueryProfitMultiTime(), 100);
    EXPECT_EQ(Buffs().QueryProfitMulti(), 2);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"ProfitOpen true", "ProfitOpen true"}));
    EXPECT_EQ(Buffs().mRealMaxProfitSecs(), 60);
}

TEST_F(BufferMgrTest, AClaimAfterTheEndStartsFromNow) {
    // With -1 the buff gets its default length, 60 s here.
    Buffs().OpenProfitBuff(-1);
    engine::WallClock::Advance(60 + 600);
    EXPECT_FALSE(Buffs().ProfitOpen());
    Buffs().OpenProfitBuff(-1);
    EXPECT_EQ(Buffs().mProfitBuff().LeftTime(), 60);
}

TEST_F(BufferMgrTest, AnEndTimeThatPassedWhileClosedIsClearedWithinASecond) {
    Buffs().OpenProfitBuff(30);
    // Kept now because the clean-up sets the end time to 0, while its log line still names the old
    // one.
    const std::int64_t end = Buffs().mProfitBuff().mEndTime();
    engine::WallClock::Advance(3600);
    EventLog events;
    BufferMgr::Create();  // the next launch reads the stored end time
    EXPECT_FALSE(Buffs().ProfitOpen());
    EXPECT_EQ(Buffs().QueryProfitMulti(), 1);
    EXPECT_EQ(Buffs().QueryProfitMultiTime(), 0);  // not negative before the clean-up
    EXPECT_LT(Buffs().mProfitBuff().LeftTime(), 0);
    Run(0.75);
    EXPECT_TRUE(events.Take().empty());
    Run(0.25);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"ProfitOpen false"});
    EXPECT_EQ(Buffs().mProfitBuff().mEndTime(), 0);
    EXPECT_EQ(Prefs().GetString("Buff_Profit_2_EndTime"), "0");
    EXPECT_EQ(capture.Count("OnProcessBuff mBuffType Profit_2 EndTime" + std::to_string(end) + " Timeout"), 1u);
    Run(5);
    EXPECT_TRUE(events.Take().empty());  // a cleared buff is not ticked
}

TEST_F(BufferMgrTest, BallPricesFollowDoubleProfit) {
    CreateRoster();
    Gyrell::HeroInfo& ball = *World(1).mHeros().front();
    EXPECT_EQ(ball.UnitPrice(), 4);
    Buffs().OpenProfitBuff(2);
    EXPECT_EQ(ball.UnitPrice(), 8);
    EXPECT_EQ(ball.TriggerAddCoin(), 8);
    // Frames move the wall clock as well, so 3.5 s of them outlast the 2 s buff without a separate
    // Advance.
    Run(3.5);
    EXPECT_EQ(ball.UnitPrice(), 4);
}

TEST_F(BufferMgrTest, TheSpeedBoostRestartsInsteadOfStacking) {
    EventLog events;
    Buffs().OpenBoost();
    EXPECT_EQ(Buffs().GetBoostSpeedMul(), 2);
    Run(55);
    EXPECT_EQ(Buffs().GetBoostTime(), 5);
    Buffs().OpenBoost();
    EXPECT_EQ(Buffs().GetBoostTime(), 60);
    Run(59.75);
    EXPECT_TRUE(Buffs().BoostOpen());
    Run(0.25);
    EXPECT_FALSE(Buffs().BoostOpen());
    EXPECT_EQ(Buffs().GetBoostSpeedMul(), 1);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"BoostOpen true", "BoostOpen true", "BoostOpen false"}));
}

TEST_F(BufferMgrTest, AtDoubleTimeScaleTheShortBuffsEndInHalfTheRealTime) {
    engine::Time::SetTimeScale(2);
    Buffs().OpenBoost();
    Buffs().OpenAutoCollect();
    Buffs().OpenProfitBuff(60);
    // At scale 2 each 0.25 s frame counts as 0.5 s: 119 frames make 59.5 s, and the next one
    // completes the 60 s.
    Run(29.75);
    EXPECT_TRUE(Buffs().BoostOpen());
    Run(0.25);
    EXPECT_FALSE(Buffs().BoostOpen());
    EXPECT_FALSE(Buffs().AutoCollectOpen());
    EXPECT_TRUE(Buffs().ProfitOpen());  // on the wall clock only half of it has passed
    EXPECT_EQ(Buffs().QueryProfitMultiTime(), 30);
}

TEST_F(BufferMgrTest, AutoCollectPulsesEveryHalfSecondUntilItEnds) {
    EventLog events;
    Buffs().OpenAutoCollect();
    Run(59.75);
    EXPECT_TRUE(Buffs().AutoCollectOpen());
    // A pulse each 0.5 s gives 119 whole pulses in 59.75 s; the 120th falls on the closing frame.
    EXPECT_EQ(events.Count("AutoCollectTrigger"), 119u);
    EXPECT_EQ(Buffs().GetAutoCollectTime(), 0.25);
    events.Take();
    Run(0.25);
    // The frame that ends it still pulses.
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"AutoCollectOpen false", "AutoCollectTrigger"}));
    Run(10);
    EXPECT_TRUE(events.Take().empty());
    // Once closed, the remaining time reads as the full length again, not 0.
    EXPECT_EQ(Buffs().GetAutoCollectTime(), 60);
}

} // namespace
} // namespace model_test
