/*
 * Checks the per-day claim counters behind the capped actions. Each count is saved under a key
 * made of the action and the current date, so a new day starts from zero without any reset, and a
 * separate saved list of key names lets ClearNoUsedData find and delete the counters of other
 * days. The tests move the wall clock across midnight and restart over the same store to see both
 * the counts and the list.
 */
#include "framework/persist/CfgKeys.h"
#include "game/rewards/DailyLimitMgr.h"
#include "game/rewards/RewardsFixture.h"

namespace {

using enum CommonAdType;

class DailyLimitMgrTest : public RewardsFixture {
protected:
    DailyLimitMgr& Limits() { return *DailyLimitMgr::Instance(); }
    void SetUp() override {
        RewardsFixture::SetUp();
        DailyLimitMgr::Create();
    }
};

TEST_F(DailyLimitMgrTest, EachCappedActionIsFreeTenTimesADayByDefault) {
    DataMgr* data = DataMgr::Instance();
    for (CommonAdType action : {CommonAD_Income, CommonAD_Size, CommonAD_Merge, CommonAD_Runner}) {
        const int cap = data->CommonAD2LimitCount(action);
        EXPECT_EQ(cap, 10);
        for (int claim = 0; claim < cap; ++claim) {
            // Asked before the claim is counted, as the limit is reached when the used count
            // equals the cap: the tenth claim sees 9 used and passes, and the check after the loop
            // sees 10.
            EXPECT_FALSE(Limits().IsLimiteForMax(action, cap)) << ToString(action) << " claim " << claim;
            Limits().IncLimitCount(action, 1);
        }
        EXPECT_TRUE(Limits().IsLimiteForMax(action, cap)) << ToString(action);
    }
    data->mCommonAd2CountDict[CommonAD_Merge] = 3;
    EXPECT_EQ(data->CommonAD2LimitCount(CommonAD_Merge), 3);
    EXPECT_EQ(store->GetInt("NoAdLimit_CommonAD_Income_2026_12_20"), 10);
    // Names are joined by a double comma in the order of first use. Ten claims of one action add
    // its name only once.
    EXPECT_EQ(store->GetString("NoAdLimit_Keys"),
              "NoAdLimit_CommonAD_Income_2026_12_20,,NoAdLimit_CommonAD_Size_2026_12_20,,"
              "NoAdLimit_CommonAD_Merge_2026_12_20,,NoAdLimit_CommonAD_Runner_2026_12_20");
}

TEST_F(DailyLimitMgrTest, MidnightStartsANewCountAndTheNextFocusLossDeletesTheOldDay) {
    engine::WallClock::SetTestClock({2026, 12, 20, 23, 59, 0});
    Limits().IncLimitCount(CommonAD_Income, 1);
    Limits().IncLimitCount(CommonAD_Income, 2);
    EXPECT_EQ(Limits().QueryUsedCount(CommonAD_Income), 3);

    engine::WallClock::Advance(60);  // 2026-12-21 00:00:00
    EXPECT_EQ(Limits().QueryUsedCount(CommonAD_Income), 0);
    EXPECT_FALSE(Limits().IsLimiteForMax(CommonAD_Income, 1));
    Limits().IncLimitCount(CommonAD_Income, 1);
    // Counting on the new day leaves the old counter in the store; only the clean-up below removes
    // it.
    EXPECT_TRUE(store->HasKey("NoAdLimit_CommonAD_Income_2026_12_20"));

    Limits().ClearNoUsedData();
    EXPECT_EQ(capture.Count("ClearNoUsedData key:NoAdLimit_CommonAD_Income_2026_12_20"), 1u);
    // The log line is written for each key examined, so today's key appears as well although it is
    // kept.
    EXPECT_EQ(capture.Count("ClearNoUsedData key:NoAdLimit_CommonAD_Income_2026_12_21"), 1u);
    EXPECT_FALSE(store->HasKey("NoAdLimit_CommonAD_Income_2026_12_20"));
    EXPECT_EQ(store->GetInt("NoAdLimit_CommonAD_Income_2026_12_21"), 1);
    EXPECT_EQ(Limits().mKeysVal(), std::vector<std::string>{"NoAdLimit_CommonAD_Income_2026_12_21"});
}

TEST_F(DailyLimitMgrTest, CountsSurviveARestartAndAStaleDayIsCleanedAfterIt) {
    Limits().IncLimitCount(CommonAD_Runner, 4);
    engine::WallClock::Advance(86400);
    Restart();
    DailyLimitMgr::Create();
    EXPECT_EQ(Limits().QueryUsedCount(CommonAD_Runner), 0);
    // Turning the clock back shows that reading on the later day neither deleted nor overwrote the
    // earlier count.
    engine::WallClock::Advance(-86400);
    EXPECT_EQ(Limits().QueryUsedCount(CommonAD_Runner), 4);
    engine::WallClock::Advance(86400);
    Limits().ClearNoUsedData();
    EXPECT_FALSE(store->HasKey("NoAdLimit_CommonAD_Runner_2026_12_20"));
    // Empty although the new day was queried above: reading a count of 0 does not register a key,
    // only a claim does.
    EXPECT_TRUE(Limits().mKeysVal().empty());
}

// After a restart yesterday's counters are known only by name (no counter of this run holds
// them): they must still leave the save, or they and their names stay there for good.
TEST_F(DailyLimitMgrTest, AfterARestartYesterdaysUnreadCountersAreDeletedToo) {
    Limits().IncLimitCount(CommonAD_Runner, 4);
    Limits().IncLimitCount(CommonAD_Income, 1);
    engine::WallClock::Advance(86400);
    Restart();
    DailyLimitMgr::Create();
    Limits().ClearNoUsedData();
    for (const char* key : {"NoAdLimit_CommonAD_Runner_2026_12_20", "NoAdLimit_CommonAD_Income_2026_12_20"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
    EXPECT_TRUE(Limits().mKeysVal().empty());
    // The saved list has to be emptied too, not just the one in memory, or the next start would
    // load the dead names again.
    EXPECT_EQ(store->GetString("NoAdLimit_Keys"), "");
}

TEST_F(DailyLimitMgrTest, EveryActionKeepsItsOwnCountOnOneDay) {
    // All 26 actions on one day, each claimed twice.
    std::vector<CommonAdType> actions;
    for (int v = 88; v <= 113; ++v) actions.push_back(static_cast<CommonAdType>(v));
    // The action at index i gets i + 1 in each round, so the totals run from 2 to 52 and no two
    // are equal. Two actions sharing a counter could not both match.
    for (int round = 1; round <= 2; ++round)
        for (std::size_t i = 0; i < actions.size(); ++i) Limits().IncLimitCount(actions[i], static_cast<int>(i) + 1);
    for (std::size_t i = 0; i < actions.size(); ++i)
        EXPECT_EQ(Limits().QueryUsedCount(actions[i]), 2 * (static_cast<int>(i) + 1)) << ToString(actions[i]);
    EXPECT_EQ(Limits().mKeysVal().size(), actions.size());
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 0u);
}

} // namespace
