/*
 * Keeps one factory view in step with the current world and passes model events on to it. Init
 * subscribes; a Ready status then leads through InitFactory and CreateView to Factory::SetData,
 * and a FactoryChange message refreshes or replaces the view. Each ball or layout event names its
 * world and is dropped unless Shows confirms that world is on screen. Separately, the static
 * sEarnings tallies checkpoint credits per world, whether or not a view exists.
 */
#include "game/scene/GameViewMgr.h"

#include "engine/core/Log.h"
#include "engine/render/TextMeshBatch.h"
#include "framework/events/EventManager.h"
#include "framework/events/FactoryEvents.h"
#include "framework/events/Send.h"
#include "framework/pool/ObjectPool.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/ModelSettings.h"
#include "game/scene/Factory.h"
#include "game/scene/FxEarnProxy.h"
#include "game/scene/SceneTemplates.h"

#include <fmt/format.h>

namespace Gyrell {

GameViewMgr::GameViewMgr() = default;
GameViewMgr::~GameViewMgr() = default;

void GameViewMgr::Init() {
    // Cleared ahead of the mSubscribed check, so a repeated Init also starts the tally afresh.
    sEarnings.clear();
    if (!mEarnTextBatch.Get())
        mEarnTextBatch = &gameObject().scene().CreateObject("EarnTexts").AddComponent<engine::TextMeshBatch>(
            FxEarnProxy::kTextBatchGroup);
    // A second Init must not register the handlers again, or each event would be handled twice.
    if (mSubscribed) return;
    mSubscribed = true;
    if (DataMgr* dataMgr = DataMgr::Instance()) dataMgr->ActGameStatusChange.Subscribe(this, &GameViewMgr::OnStatusChange);
    Send::RegisterMsg(SendType::FactoryChange, BroadcastCallBack(this, &GameViewMgr::OnFactoryChange));
    Tansy::EventManager::AddListener<LGEventEarnCoin>(this, &GameViewMgr::OnEarnCoin);
    Tansy::EventManager::AddListener<LGEventAddHero>(this, &GameViewMgr::OnAddHero);
    Tansy::EventManager::AddListener<LGEventMergeHero>(this, &GameViewMgr::OnMergeHero);
    Tansy::EventManager::AddListener<LGEventReloadHero>(this, &GameViewMgr::OnReloadHero);
    Tansy::EventManager::AddListener<LGEventReloadLayout>(this, &GameViewMgr::OnReloadLayout);
}

// Mirrors the registrations in Init: a handler added there must be removed here, or it would be
// called on a destroyed object. The flag makes a repeated call harmless.
void GameViewMgr::Unsubscribe() {
    if (!mSubscribed) return;
    mSubscribed = false;
    // At destruction the data manager and Send may already be gone, so both are tested before use.
    if (DataMgr::IsEnabled()) DataMgr::Instance()->ActGameStatusChange.Unsubscribe(this, &GameViewMgr::OnStatusChange);
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::FactoryChange, BroadcastCallBack(this, &GameViewMgr::OnFactoryChange));
    Tansy::EventManager::RemoveListener<LGEventEarnCoin>(this, &GameViewMgr::OnEarnCoin);
    Tansy::EventManager::RemoveListener<LGEventAddHero>(this, &GameViewMgr::OnAddHero);
    Tansy::EventManager::RemoveListener<LGEventMergeHero>(this, &GameViewMgr::OnMergeHero);
    Tansy::EventManager::RemoveListener<LGEventReloadHero>(this, &GameViewMgr::OnReloadHero);
    Tansy::EventManager::RemoveListener<LGEventReloadLayout>(this, &GameViewMgr::OnReloadLayout);
}

void GameViewMgr::OnDestroy() { Unsubscribe(); }

void GameViewMgr::LogicUpdate() {
    if (mCurFacView) mCurFacView->LogicUpdate();
}

void GameViewMgr::InitFactory() {
    // A second Ready status keeps the view that is shown.
    if (mCurFacView || !FactoryDataMgr::HasInstance()) return;
    FactoryInfo* current = FactoryDataMgr::Instance()->CurFactoryInfo();
    // With no current world nothing is shown, and the next Ready status tries again.
    if (!current) return;
    if (Factory* view = CreateView(*current)) mCurFacView = view;
}

// Takes the world's template from the pool, or the fallback when that gives no Factory component.
// Returns null only when the fallback gives none either.
Factory* GameViewMgr::CreateView(FactoryInfo& factoryInfo) {
    std::string path = ModelSettings::Current().ProjectResPath("Factory/" + factoryInfo.FacTemplateName());
    engine::GameObject* go = ObjectPool::Instance().Get(path, &transform(), false);
    Factory* view = go ? go->GetComponent<Factory>() : nullptr;
    if (!view) {
        // An object without a Factory component goes back to the pool before the fallback is
        // fetched; otherwise it would stay under this transform.
        if (go) ObjectPool::Instance().Recycle(*go, true);
        engine::Log::Error(fmt::format("GameViewMgr: no factory template \"{0}\" for world {1} (Refdata/Factory row {1}); "
                                       "the fallback factory stands in",
                                       path, factoryInfo.RefFactoryID()));
        go = ObjectPool::Instance().Get(kFallbackFactoryPath, &transform(), false);
        view = go ? go->GetComponent<Factory>() : nullptr;
    }
    // The fallback view gets the same record, so Shows matches the world's id for it too.
    if (view) view->SetData(factoryInfo);
    return view;
}

void GameViewMgr::OnStatusChange(const GameStatusData& data) {
    if (data.NewSubStatus == GameSubStatus::Ready) InitFactory();
}

void GameViewMgr::OnFactoryChange(const std::vector<std::any>&) {
    if (!FactoryDataMgr::HasInstance()) return;
    FactoryInfo* current = FactoryDataMgr::Instance()->CurFactoryInfo();
    if (!current) return;
    // The world is already on screen: its view is filled again in place, with no trip through the
    // pool.
    if (mCurFacView && mCurFacView->mFacInfo() == current) {
        mCurFacView->SetData(*current);
        return;
    }
    // The old view comes down before the new one is built. A null result is stored as well, and
    // the handlers then do nothing.
    if (mCurFacView) mCurFacView->ClearData();
    mCurFacView = CreateView(*current);
}

// The handlers rely on this for their null check of mCurFacView. With world 2 shown, an event for
// world 3 gives false and is dropped.
bool GameViewMgr::Shows(int facID) const {
    return mCurFacView && mCurFacView->mFacInfo() && mCurFacView->mFacInfo()->RefFactoryID() == facID;
}

void GameViewMgr::OnEarnCoin(const LGEventEarnCoin& evt) {
    // Serves earnings announced by event; Hero::TriggerDoor calls ShowEarn directly for checkpoint
    // gains.
    if (Shows(evt.mFactoryID)) mCurFacView->ShowEarn(evt.mTargetID, evt.mCoin, glm::vec3(0));
}

void GameViewMgr::OnAddHero(const LGEventAddHero& evt) {
    if (Shows(evt.mFactoryID)) mCurFacView->AddHeroView(evt.mHeroID);
}

void GameViewMgr::OnMergeHero(const LGEventMergeHero& evt) {
    if (Shows(evt.mFactoryID)) mCurFacView->OnMergeHero(evt.mNewHeroID, evt.mDelHeroIds);
}

void GameViewMgr::OnReloadHero(const LGEventReloadHero& evt) {
    if (Shows(evt.mFactoryID)) mCurFacView->OnReloadHero(evt.mHeroID, evt.mIsCreate);
}

void GameViewMgr::OnReloadLayout(const LGEventReloadLayout& evt) {
    if (Shows(evt.mFactoryID)) mCurFacView->OnReloadLayout();
}

void GameViewMgr::NoteEarn(int facID, double gain) {
    // The first credit of a world creates a zeroed entry. Gains of 10 and 15 then leave passes at
    // 2 and coins at 25.
    Earnings& earned = sEarnings[facID];
    ++earned.passes;
    earned.coins += gain;
}

} // namespace Gyrell
