#include "ui/RateWindow.h"

#include "game/rewards/RateMgr.h"

void RateWindow::OnClickYes() {
    if (RateMgr* rate = RateMgr::Instance()) rate->ShowRate();
    CloseWindow();
}

void RateWindow::OnClickNo() { CloseWindow(); }
