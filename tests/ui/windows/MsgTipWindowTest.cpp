/*
 * Steps simulated time around the tip window's timer and checks when closing starts and when the
 * window is gone. A tip is open, then open but closing, then gone, so IsClosing and IsOpen are
 * checked separately.
 */
#include "game/rewards/RewardsFixture.h"
#include "ui/MsgTipWindow.h"

namespace {

using MsgTipWindowTest = RewardsFixture;

TEST_F(MsgTipWindowTest, ATipStaysOneAndAHalfSecondsThenClosesHalfASecondLater) {
    MsgTipWindow::Instance()->ShowTip("first");
    Run(0.5);
    MsgTipWindow::Instance()->ShowTip("second");  // replaces the text, keeps the timer
    EXPECT_EQ(MsgTipWindow::Instance()->txtTitle(), "second");
    EXPECT_EQ(capture.Count("open window is open MsgTipWindow"), 1u);
    Run(0.9);
    EXPECT_FALSE(MsgTipWindow::Instance()->IsClosing());
    // Had the second tip restarted the timer, it would stand at 1.1 s here and the window would
    // not be closing yet.
    Run(0.2);  // 1.6 s after the first tip
    EXPECT_TRUE(MsgTipWindow::Instance()->IsClosing());
    EXPECT_TRUE(MsgTipWindow::IsOpen());
    Run(0.6);
    EXPECT_FALSE(MsgTipWindow::IsOpen());
    EXPECT_TRUE(WindowMgr::Instance().mOpenWinNames().empty());
}

TEST_F(MsgTipWindowTest, TheCloseButtonStartsTheClosingOnceOnly) {
    MsgTipWindow::Instance()->ShowTip("tip");
    Frame(0.1);
    MsgTipWindow::Instance()->OnClickClose();
    Frame(0.1);
    EXPECT_TRUE(MsgTipWindow::Instance()->IsClosing());
    Run(0.3);
    MsgTipWindow::Instance()->OnClickClose();  // during the closing animation: nothing more
    // Were the closing restarted by the second press, only 0.3 s of its half second would have
    // passed here.
    Run(0.3);
    EXPECT_FALSE(MsgTipWindow::IsOpen());
    // Shown again, it starts a full period.
    MsgTipWindow::Instance()->ShowTip("again");
    Run(1.4);
    EXPECT_FALSE(MsgTipWindow::Instance()->IsClosing());
    EXPECT_TRUE(MsgTipWindow::IsOpen());
}

} // namespace
