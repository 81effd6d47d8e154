/*
 * Offers the unlock of the current world for its price. FollowCurrentWorld decides from the
 * world's state whether the window opens or closes. While the messages are hooked, a coin change
 * makes it ask FactoryMgr again whether the unlock is possible, and the button follows the answer.
 */
#include "ui/NewWorldWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/events/CurrencyEvents.h"
#include "framework/events/EventManager.h"
#include "framework/util/Util.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/FactoryMgr.h"

void NewWorldWindow::InitCtrl() {
    mNewWorldArtWin = gameObject().GetComponent<SXArt::NewWorldArtWin>();
    // The other methods use the view without a null check, so a template lacking the component
    // gets one here.
    if (!mNewWorldArtWin) mNewWorldArtWin = &gameObject().AddComponent<SXArt::NewWorldArtWin>();
    if (mNewWorldArtWin->mBtnEnter) mNewWorldArtWin->mBtnEnter->onClick().AddListener([this] { OnEnterClick(); });
}

void NewWorldWindow::OpenWindow(double unlockCost) {
    if (mNewWorldArtWin->mTextCost)
        mNewWorldArtWin->mTextCost->SetText(Util::ShortStr(unlockCost, DataMgr::Instance()->mShowDecimal));
    BaseWindowWrapper<NewWorldWindow>::OpenWindow();
}

void NewWorldWindow::InitMsg() { Tansy::EventManager::AddListener<LGCoinOptChange>(this, &NewWorldWindow::OnCoinChange); }

void NewWorldWindow::ClearMsg() {
    Tansy::EventManager::RemoveListener<LGCoinOptChange>(this, &NewWorldWindow::OnCoinChange);
}

void NewWorldWindow::RefreshEnter() {
    if (mNewWorldArtWin->mBtnEnter) mNewWorldArtWin->mBtnEnter->SetInteractable(FactoryMgr::Instance().mCanUnlock());
}

void NewWorldWindow::OnEnterClick() { FactoryMgr::Instance().UnlockCurWorld(); }

void NewWorldWindow::FollowCurrentWorld() {
    Gyrell::FactoryDataMgr* roster = Gyrell::FactoryDataMgr::Instance();
    const Gyrell::FactoryInfo* world = roster ? roster->CurFactoryInfo() : nullptr;
    // Without a roster or a current world the window stays as it is, open or closed.
    if (!world) return;
    if (world->IsUnlock()) {
        if (IsOpen()) WindowMgr::Instance().CloseWindow<NewWorldWindow>();
        return;
    }
    // Also reached while the window is open, so going from one locked world to another writes the
    // new price.
    if (NewWorldWindow* window = Instance()) window->OpenWindow(roster->UnlockCost(world->RefFactoryID()));
}
