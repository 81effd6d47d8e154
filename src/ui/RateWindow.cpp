#include "ui/RateWindow.h"

#include "game/rewards/RateMgr.h"

// The buttons answer only while the window is open: they are hooked with its messages.
void RateWindow::OnClickYes() {
    if (!hasOpen) return;
    if (RateMgr* rate = RateMgr::Instance()) rate->ShowRate();
    CloseWindow();
}

void RateWindow::OnClickNo() {
    if (hasOpen) CloseWindow();
}
