/*
 * Turns seconds of absence into a coin offer and pays it out. OpenWindow computes the reward and
 * keeps it in a field, and Collect multiplies that field later, so both paying buttons work from
 * the amount that was shown.
 */
#include "ui/OfflineWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/events/CurrencyEvents.h"
#include "framework/events/EventManager.h"
#include "game/model/CoinMgr.h"
#include "game/model/CurrencyType.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryMgr.h"
#include "ui/ArtViews.h"
#include "ui/FrameworkUtil.h"
#include "ui/MsgTipWindow.h"

void OfflineWindow::InitCtrl() {
    mBtnDiamondShown = DataMgr::Instance()->mEnableDiamond;
    mOfflineArtWin = gameObject().GetComponent<SXArt::OfflineArtWin>();
    if (!mOfflineArtWin) return;
    SXArt::OfflineArtWin& art = *mOfflineArtWin;
    // The view's price replaces the default and must be read before OpenWindow writes the cost
    // text.
    diamondCost = art.diamondCost;
    if (art.btnClose) art.btnClose->onClick().AddListener([this] { OnClickClose(); });
    if (art.btnAD) art.btnAD->onClick().AddListener([this] { OnClickAD(); });
    if (art.btnDiamond) {
        art.btnDiamond->onClick().AddListener([this] { OnClickDiamond(); });
        art.btnDiamond->gameObject().SetActive(mBtnDiamondShown);
    }
}

void OfflineWindow::OpenWindow(std::int64_t offlineTime) {
    // At 20 coins per second, 3600 seconds offer 72,000, which pays 144,000 doubled or 216,000
    // tripled.
    const double offer = FactoryMgr::Instance().IncomeBasePerSec() * static_cast<double>(offlineTime);
    // Also refuses NaN; an offer already open keeps its amount.
    if (!(offer > 0)) return;
    reward = offer;
    mTxtCount = FrameworkUtil::ShortStr(reward);
    mTxtCost = std::to_string(diamondCost);
    if (mOfflineArtWin && mOfflineArtWin->txtCount) mOfflineArtWin->txtCount->SetText(mTxtCount);
    if (mOfflineArtWin && mOfflineArtWin->txtCost) mOfflineArtWin->txtCost->SetText(mTxtCost);
    BaseWindowWrapper<OfflineWindow>::OpenWindow();
}

void OfflineWindow::OnClickClose() {
    if (hasOpen) CloseWindow();
}

void OfflineWindow::OnClickAD() {
    if (!hasOpen) return;
    // Collecting and closing sit in the callback, so the window stays open and nothing is paid
    // until it runs.
    DataMgr::Instance()->ShowRewardAD(CommonAdType::CommonAD_Offline, [this] {
        Collect(2);
        CloseWindow();
    });
}

void OfflineWindow::OnClickDiamond() {
    if (!hasOpen) return;
    DataMgr* data = DataMgr::Instance();
    // A balance equal to the price is enough: at a cost of 50, 50 passes and 49 gets the tip.
    if (data->mDiamond() < diamondCost) {
        MsgTipWindow::Instance()->ShowTip(kNotEnoughDiamondsTip);
        return;
    }
    data->AddDiamond(-diamondCost);
    Collect(3);
    CloseWindow();
}

void OfflineWindow::Collect(int mul) {
    if (CoinMgr* coins = CoinMgr::Instance()) coins->AddCoin(reward * mul);
    // Only the show: the same number of icons flies whatever the amount, since AddCoin has already
    // dealt with the coins.
    Tansy::EventManager::Broadcast(LGCoinFly(CurrencyType::Cash, transform().position(), kCoinFlyCount));
}
