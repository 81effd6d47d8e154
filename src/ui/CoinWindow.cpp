/*
 * Keeps the two currency counters in step with the balances while the window is open and plays the
 * icons that fly into them. Opening redraws both texts and then attaches the listeners; closing
 * removes them again. Balance events lead to Refresh, which reads the current values from the
 * managers rather than from the event. A coin flight is display only: it takes pooled icons and
 * sends them to a counter without changing a balance.
 */
#include "ui/CoinWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/events/CurrencyEvents.h"
#include "framework/events/EventManager.h"
#include "framework/pool/ObjectPool.h"
#include "framework/util/Util.h"
#include "game/model/CoinMgr.h"
#include "game/model/CurrencyType.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryMgr.h"
#include "game/scene/FxCoinProxy.h"
#include "ui/UIRootTwoD.h"

namespace {

// A screen point in the canvas's own units (origin at its centre).
glm::vec3 ScreenToCanvas(const engine::Canvas& canvas, glm::vec2 screen) {
    glm::vec2 local{0};
    canvas.rectTransform().ScreenPointToLocal(screen, local);
    return {local, 0};
}

} // namespace

void CoinWindow::InitCtrl() {
    mCoinArtWin = gameObject().GetComponent<SXArt::CoinArtWin>();
    if (!mCoinArtWin) mCoinArtWin = &gameObject().AddComponent<SXArt::CoinArtWin>();
}

void CoinWindow::OnPreOpen() {
    if (mCoinArtWin->mGoDiamond) mCoinArtWin->mGoDiamond->SetActive(DataMgr::Instance()->mEnableDiamond);
    // No balance events arrive while the window is closed, so the texts must be read afresh at
    // each opening.
    Refresh();
}

void CoinWindow::Refresh() {
    const bool showDecimal = DataMgr::Instance()->mShowDecimal;
    if (mCoinArtWin->mTxtCoin && CoinMgr::Instance())
        mCoinArtWin->mTxtCoin->SetText(Util::ShortStr(CoinMgr::Instance()->mCoin(), showDecimal));
    if (mCoinArtWin->mTxtDiamond) mCoinArtWin->mTxtDiamond->SetText(Util::ShortStr(DataMgr::Instance()->mDiamond(), showDecimal));
}

void CoinWindow::InitMsg() {
    Tansy::EventManager::AddListener<LGCoinOptChange>(this, &CoinWindow::OnCoinChange);
    Tansy::EventManager::AddListener<LGDiamondChange>(this, &CoinWindow::OnDiamondChange);
    Tansy::EventManager::AddListener<LGCoinFly>(this, &CoinWindow::OnCoinFly);
    Send::RegisterMsg(SendType::FactoryChange, BroadcastCallBack(this, &CoinWindow::OnFactoryChange));
}

// Each removal names the same object and method as its InitMsg counterpart. A listener added there
// must be removed here too, or it would be added again at the next opening.
void CoinWindow::ClearMsg() {
    Tansy::EventManager::RemoveListener<LGCoinOptChange>(this, &CoinWindow::OnCoinChange);
    Tansy::EventManager::RemoveListener<LGDiamondChange>(this, &CoinWindow::OnDiamondChange);
    Tansy::EventManager::RemoveListener<LGCoinFly>(this, &CoinWindow::OnCoinFly);
    Send::UnregisterMsg(SendType::FactoryChange, BroadcastCallBack(this, &CoinWindow::OnFactoryChange));
}

void CoinWindow::OnFactoryChange(const SendArgs&) {
    if (mCoinArtWin->mGoCoin) mCoinArtWin->mGoCoin->SetActive(FactoryMgr::Instance().mIsUnlock());
    Refresh();
}

void CoinWindow::OnCoinFly(const LGCoinFly& evt) {
    // Any currency other than Cash flies to the diamond counter with the diamond icon.
    const bool cash = evt.mCurrencyType == CurrencyType::Cash;
    engine::Image* target = cash ? mCoinArtWin->mImgCoin : mCoinArtWin->mImgDiamond;
    if (!target || !ObjectPool::HasInstance()) return;
    UIRootTwoD* root = UIRootTwoD::Instance();
    if (!root || !root->systemCanvas) return;
    const engine::Sprite* icon = engine::Sprites::Find(cash ? "coin" : "diamond");
    engine::Canvas& system = *root->systemCanvas;
    // The canvas is brought up to date before the counter's screen position is converted into its
    // units.
    system.Rebuild();
    const glm::vec3 targetPos = ScreenToCanvas(system, target->rectTransform().ScreenCenter());
    // Where the coins were earned, as the player sees it (every layer canvas has the same units).
    const glm::vec3 startPos = root->World2UIWorld(evt.mStart);
    for (int i = 0; i < evt.mCount; ++i) {
        engine::GameObject* object = ObjectPool::Instance().Get(kFlyIconPath, nullptr, false);
        // When the pool gives nothing, the rest of the burst is dropped; icons already sent fly
        // on. A count of zero sends none.
        if (!object) return;
        auto* coin = object->GetComponent<Gyrell::FxCoinProxy>();
        // A reused icon already carries the component, so it is added only where it is absent.
        if (!coin) coin = &object->AddComponent<Gyrell::FxCoinProxy>();
        // The icon joins the system canvas before Spawn, because both positions are in that
        // canvas's units.
        object->transform().SetParent(&system.transform(), false);
        coin->SetData(icon);
        coin->Spawn(startPos, targetPos, evt.mRadius, 1);
    }
}
