/*
 * Checks how time away from the game turns into coins. OnPause(true) saves the moment of leaving,
 * OnPause(false) measures the absence and queues a payout, and that payout runs from the
 * simulation queue once frames advance. It pays a tenth of the income for at most 300 seconds, and
 * an absence above 60 seconds also opens OfflineWindow with the full amount, which can then be
 * claimed at a multiple. The tests therefore need both clocks: the wall clock for the absence and
 * frames for the delay.
 */
#include "framework/events/CurrencyEvents.h"
#include "game/rewards/OfflineMgr.h"
#include "framework/util/Util.h"
#include "game/rewards/RewardsFixture.h"
#include "ui/MsgTipWindow.h"
#include "ui/OfflineWindow.h"

namespace {

class OfflineMgrTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // At 2 coins per second, every expected amount below is twice a number of seconds.
        UseIncome(2);
        OfflineMgr::Create();
    }
    OfflineMgr& Offline() { return *OfflineMgr::Instance(); }
    // Leaves, stays away `secs` wall-clock seconds, comes back.
    void Away(std::int64_t secs) {
        Offline().OnPause(true);
        // Moves the wall clock without running a frame, so the queued payout is still waiting when
        // Away returns.
        engine::WallClock::Advance(static_cast<double>(secs));
        Offline().OnPause(false);
    }
};

TEST_F(OfflineMgrTest, FirstStartPaysNothing) {
    Offline().OnPause(false);
    // With no leaving time saved there is no absence to measure, so nothing is queued, logged or
    // stored.
    EXPECT_EQ(Tansy::Simulation::QueuedCount(), 0);
    EXPECT_EQ(capture.CountContaining("passTime"), 0u);
    EXPECT_EQ(Offline().mLastTimes(), 0);
}

// The time of leaving lives in the save as "Global_LastTime": a renamed key would cost every
// player the absence measured across their update.
TEST_F(OfflineMgrTest, TheLeavingTimeIsTheSaveEntryGlobalLastTime) {
    Offline().OnPause(true);
    EXPECT_EQ(store->GetString("Global_LastTime"), std::to_string(Util::CurrentSeconds()));

    store->SetString("Global_LastTime", std::to_string(Util::CurrentSeconds() - 500));
    // The entry is written before the restart, so the new manager has to take the leaving time
    // from the save and not from memory.
    Restart();
    UseIncome(2);
    OfflineMgr::Create();
    Offline().OnPause(false);
    EXPECT_EQ(capture.Count("passTime 500"), 1u);
}

TEST_F(OfflineMgrTest, TheShareIsPaidOneSecondLaterAndLongAbsencesOpenTheOffer) {
    struct Case {
        std::int64_t away;
        double paidAtOnce;      // seconds of base income
        bool opensWindow;
        double windowSeconds;   // seconds of base income the window shows
    };
    // Staying away 45 s pays 4.5 s of income, or 9 coins. 60 s is still too short for the window,
    // while 61 s opens it. 7200 s counts as 300, so 30 s are paid at once and the window shows 600
    // coins.
    const Case cases[] = {{45, 4.5, false, 0}, {60, 6, false, 0}, {61, 6.1, true, 61}, {7200, 30, true, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        std::vector<std::int64_t> raised;
        Offline().OnOfflineSeconds.Subscribe([&](std::int64_t secs) { raised.push_back(secs); });
        const double before = Coins();
        Away(c.away);
        EXPECT_EQ(raised, std::vector<std::int64_t>{c.away});
        EXPECT_EQ(capture.Count("passTime " + std::to_string(c.away)), 1u);
        // 0.9 s is just short of the one-second delay; the next 0.2 s carries the queue past it.
        Run(0.9);
        EXPECT_DOUBLE_EQ(Coins(), before);
        Run(0.2);
        EXPECT_NEAR(Coins() - before, 2 * c.paidAtOnce, 1e-5);  // the share is a float, 0.1f
        EXPECT_EQ(OfflineWindow::IsOpen(), c.opensWindow);
        if (c.opensWindow) {
            EXPECT_DOUBLE_EQ(OfflineWindow::Instance()->reward, 2 * c.windowSeconds);
            OfflineWindow::Instance()->OnClickClose();
        }
        // The subscriber refers to this pass's local list, so it has to go before that list does.
        Offline().OnOfflineSeconds.Clear();
    }
}

TEST_F(OfflineMgrTest, TheIncomeIsReadWhenThePayoutRuns) {
    Away(100);
    // Changed between the return and the payout. Income read on return would give 20 coins and an
    // offer of 200 instead of 50 and 500.
    UseIncome(5);
    Run(1.1);
    EXPECT_NEAR(Coins(), 5 * 100 * 0.1, 1e-5);
    EXPECT_DOUBLE_EQ(OfflineWindow::Instance()->reward, 500);
}

TEST_F(OfflineMgrTest, ASetBackClockAndAZeroIncomePayNothingAndOpenNothing) {
    Offline().OnPause(true);
    engine::WallClock::Advance(-3600);
    Offline().OnPause(false);
    EXPECT_EQ(capture.Count("passTime -3600"), 1u);
    // The leaving time follows the clock backwards, so the next absence is measured from the new
    // time.
    EXPECT_EQ(Offline().mLastTimes(), Util::CurrentSeconds());
    Run(1.1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(OfflineWindow::IsOpen());

    UseIncome(0);
    Away(7200);
    Run(1.1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(OfflineWindow::IsOpen());
}

TEST_F(OfflineMgrTest, TheOfferPaysTwiceForAClaimAndThriceForDiamonds) {
    std::vector<int> flights;
    Tansy::EventManager::AddListener<LGCoinFly>(this, [&](const LGCoinFly& e) { flights.push_back(e.mCount); });
    DataMgr* data = DataMgr::Instance();

    Away(7200);
    Run(1.1);
    // Read after the immediate share has arrived, so the differences below hold only what the
    // offer itself pays: 600 coins shown, 1200 for the claim.
    double before = Coins();
    OfflineWindow::Instance()->OnClickAD();
    EXPECT_DOUBLE_EQ(Coins() - before, 2 * 600);
    EXPECT_EQ(data->mLastRewardADType, CommonAdType::CommonAD_Offline);
    EXPECT_FALSE(OfflineWindow::IsOpen());
    OfflineWindow::Instance()->OnClickAD();  // a closed offer pays nothing more
    EXPECT_DOUBLE_EQ(Coins() - before, 2 * 600);

    Away(7200);
    Run(1.1);
    // One diamond short of the price: the window stays open, a message appears and no coins move.
    // The next diamond makes the same click succeed and leaves a balance of zero.
    data->AddDiamond(49);
    before = Coins();
    OfflineWindow::Instance()->OnClickDiamond();
    EXPECT_TRUE(OfflineWindow::IsOpen());
    EXPECT_TRUE(MsgTipWindow::IsOpen());
    EXPECT_EQ(MsgTipWindow::Instance()->txtTitle(), "Not much diamonds");
    EXPECT_EQ(Coins(), before);
    data->AddDiamond(1);
    OfflineWindow::Instance()->OnClickDiamond();
    EXPECT_DOUBLE_EQ(Coins() - before, 2 * 900);
    EXPECT_EQ(data->mDiamond(), 0);
    EXPECT_FALSE(OfflineWindow::IsOpen());
    // One flight per paid claim; the click on the closed offer and the refused purchase added
    // none.
    EXPECT_EQ(flights, (std::vector<int>{20, 20}));
}

} // namespace
