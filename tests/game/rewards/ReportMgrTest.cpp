/*
 * Checks what the recorder keeps about a player's progress. Each ten-second step of play time adds
 * a rounded coin and income value to two histories, and each reported step type stores the play
 * time at which it happened. Both end at one hour of play, and the lists are kept as text in the
 * save so that a later run continues them.
 */
#include "framework/events/AppEvents.h"
#include "game/model/CoinBean.h"
#include "game/rewards/PlayTimeMgr.h"
#include "game/rewards/ReportMgr.h"
#include "game/rewards/RewardsFixture.h"

namespace {

class ReportMgrTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        UseIncome(2.5);
        ReportMgr::Create();
        PlayTimeMgr::Create();
    }
    // Plays `seconds` of frames of 0.5 s through the play-time manager.
    void Play(double seconds) {
        // Half-second frames add up exactly in binary. The manager steps only after more than ten
        // seconds, which is why the tests play half a second extra: 600.5 s gives the 60th step,
        // 600 s would stop at 59.
        for (double t = 0; t + 1e-9 < seconds; t += 0.5) {
            engine::Time::BeginFrame(0.5);
            PlayTimeMgr::Instance()->LogicUpdate();
        }
    }
    // Goes through the event bus, so the recorder's own subscription is tested too.
    static void Report(const char* type) { Tansy::EventManager::Broadcast(LGEventReportEvent(type)); }
};

TEST_F(ReportMgrTest, TenMinutesOfPlayGiveSixtyHistoryEntries) {
    CoinMgr::Instance()->AddCoin(100.5);  // rounds half to even: 100
    Play(600.5);
    ReportMgr& report = *ReportMgr::Instance();
    ASSERT_EQ(report.mHistoryCoinsVal().size(), 60u);
    ASSERT_EQ(report.mHistoryIncomesVal().size(), 60u);
    EXPECT_EQ(report.mHistoryCoinsVal().front(), 100);
    EXPECT_EQ(report.mHistoryIncomesVal().front(), 2);  // 2.5 → 2
    EXPECT_EQ(store->GetString("ReportMgr_HistoryIncomes").substr(0, 6), "2,2,2,");
}

TEST_F(ReportMgrTest, StepTypesAreListedOnceAndComeBackAfterARestart) {
    Play(20.5);
    Report(ReportMgr::ReportType_AddHero);
    Play(10);
    Report(ReportMgr::ReportType_AddHero);
    Report(ReportMgr::ReportType_MergeHero);
    // Type names are joined by two commas, the play times of one type by a single one.
    EXPECT_EQ(store->GetString("ReportMgr_ReportKeys"), "AddHero,,MergeHero");
    EXPECT_EQ(store->GetString("ReportMgr_Dynamic_AddHero"), "20,30");

    Restart();
    // The restart dropped the managers, so they are set up again in the order used by SetUp.
    UseIncome(2.5);
    ReportMgr::Create();
    PlayTimeMgr::Create();
    ReportMgr& report = *ReportMgr::Instance();
    EXPECT_EQ(report.GetOrCreateReport("AddHero").mDatasVal(), (std::vector<int>{20, 30}));
    Report(ReportMgr::ReportType_MergeHero);
    EXPECT_EQ(report.mReportEventKeysVal(), (std::vector<std::string>{"AddHero", "MergeHero"}));
    // Play time resumes at the saved 30, so the new report adds a second 30 to the entry from the
    // first run.
    EXPECT_EQ(store->GetString("ReportMgr_Dynamic_MergeHero"), "30,30");
}

TEST_F(ReportMgrTest, NothingIsRecordedFromOneHourOfPlayOn) {
    Play(3590.5);
    Report(ReportMgr::ReportType_UpgradeIncome);
    // 3590 seconds of play make 359 steps of ten.
    EXPECT_EQ(ReportMgr::Instance()->mHistoryCoinsVal().size(), 359u);
    Play(10);  // the step to 3600 is the first one not recorded
    Report(ReportMgr::ReportType_UnlockFloor);
    EXPECT_EQ(ReportMgr::Instance()->mHistoryCoinsVal().size(), 359u);
    EXPECT_EQ(store->GetString("ReportMgr_Dynamic_UpgradeIncome"), "3590");
    EXPECT_FALSE(store->HasKey("ReportMgr_Dynamic_UnlockFloor"));
}

} // namespace
