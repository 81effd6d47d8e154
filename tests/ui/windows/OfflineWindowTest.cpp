/*
 * Opens the offline-income window with an income per second and an absence in seconds, and checks
 * the reward, its texts and when it stays shut.
 */
#include "game/rewards/RewardsFixture.h"
#include "ui/OfflineWindow.h"

namespace {

using OfflineWindowTest = RewardsFixture;

TEST_F(OfflineWindowTest, ShowsTheBaseIncomeOfTheAbsenceAndRefusesNothingToPay) {
    UseIncome(1234.5);
    OfflineWindow& window = *OfflineWindow::Instance();
    window.OpenWindow(300);
    EXPECT_TRUE(OfflineWindow::IsOpen());
    // 1234.5 a second over 300 s is 370350, shortened to 370K on screen.
    EXPECT_DOUBLE_EQ(window.reward, 370350);
    EXPECT_EQ(window.txtCount(), "370K");
    EXPECT_EQ(window.txtCost(), "50");
    // Closed first, or the refusals below would find this window still open.
    window.OnClickClose();

    for (double perSec : {0.0, -1.0}) {
        UseIncome(perSec);
        window.OpenWindow(300);
        EXPECT_FALSE(OfflineWindow::IsOpen()) << perSec;
    }
    // With a positive income, the zero absence alone must keep the window shut.
    UseIncome(2);
    window.OpenWindow(0);
    EXPECT_FALSE(OfflineWindow::IsOpen());
}

TEST_F(OfflineWindowTest, TheDiamondOptionIsOfferedOnlyWithDiamondsEnabled) {
    EXPECT_FALSE(OfflineWindow::Instance()->btnDiamondShown());
    Restart();
    DataMgr::Instance()->mEnableDiamond = true;
    EXPECT_TRUE(OfflineWindow::Instance()->btnDiamondShown());
}

} // namespace
