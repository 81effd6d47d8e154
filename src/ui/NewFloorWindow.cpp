/*
 * Fills the new-ball announcement before it opens and handles its two answers. OpenWindow stores
 * the level, sets up the model and the price and then calls the base open. Both buttons give the
 * model back and close, and the second also asks for a reward whose grant broadcasts the level.
 */
#include "ui/NewFloorWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "game/model/DataMgr.h"
#include "ui/ArtViews.h"
#include "ui/FrameworkUtil.h"

void NewFloorWindow::InitCtrl() {
    mNewFloorArtWin = gameObject().GetComponent<SXArt::NewFloorArtWin>();
    if (!mNewFloorArtWin) return;
    mShowView = std::make_unique<ModelShowView>(mNewFloorArtWin->mModelShowView);
    if (mNewFloorArtWin->btnOK) mNewFloorArtWin->btnOK->onClick().AddListener([this] { OnClickOK(); });
    if (mNewFloorArtWin->btnMore) mNewFloorArtWin->btnMore->onClick().AddListener([this] { OnClickMore(); });
}

const std::string& NewFloorWindow::ShownModelPath() const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const std::string kNone;
    return mShowView ? mShowView->ShownModelPath() : kNone;
}

void NewFloorWindow::OpenWindow(int level, const std::string& templatePath, double unitPrice, bool showAD) {
    mHeroLV = level;
    mShowAD = showAD;
    if (mShowView) {
        mShowView->SetData(templatePath, 0);
        // SetData leaves the model paused, so it starts turning only with this call.
        mShowView->SetFinalSelected(true);
    }
    mPriceText = "+" + FrameworkUtil::ShortStr(unitPrice);
    if (mNewFloorArtWin && mNewFloorArtWin->mPrice) mNewFloorArtWin->mPrice->SetText(mPriceText);
    // Named through the base, because this class's own OpenWindow hides the one without arguments.
    BaseWindowWrapper<NewFloorWindow>::OpenWindow();
}

// A second press during the closing animation does nothing: one level, one extra ball.
void NewFloorWindow::OnClickOK() {
    if (!hasOpen) return;
    if (mShowView) mShowView->ClearData();
    CloseWindow();
}

void NewFloorWindow::OnClickMore() {
    if (!hasOpen) return;
    if (mShowView) mShowView->ClearData();
    CloseWindow();
    // Copied so that the grant carries this level even if the window has been opened for another
    // one by then.
    const int level = mHeroLV;
    DataMgr::Instance()->ShowRewardAD(CommonAdType::CommonAD_MoreBall, [level] {
        Tansy::EventManager::Broadcast(UIEventHeroSelected(level, 0));
    });
}
