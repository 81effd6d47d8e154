#include "ui/RateWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/rewards/RateMgr.h"
#include "ui/ArtViews.h"

void RateWindow::InitCtrl() {
    const auto* art = gameObject().GetComponent<SXArt::RateArtWin>();
    if (!art) return;
    if (art->btnYes) art->btnYes->onClick().AddListener([this] { OnClickYes(); });
    if (art->btnNo) art->btnNo->onClick().AddListener([this] { OnClickNo(); });
}

// The buttons answer only while the window is open: they are hooked with its messages.
void RateWindow::OnClickYes() {
    if (!hasOpen) return;
    if (RateMgr* rate = RateMgr::Instance()) rate->ShowRate();
    CloseWindow();
}

void RateWindow::OnClickNo() {
    if (hasOpen) CloseWindow();
}
