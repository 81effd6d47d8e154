/*
 * Extends the base manager with item IDs, saving, touch speed and report texts. Init must run
 * before the first LogicUpdate or NewItemID, because it creates the countdown and the ID key they
 * use. The countdown and the four registered events all lead to SaveData.
 */
#include "game/model/DataMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/events/AppEvents.h"
#include "framework/events/EventManager.h"
#include "framework/events/FactoryEvents.h"
#include "framework/persist/CfgKeys.h"
#include "framework/timing/CountDown.h"
#include "game/scene/CameraMgr.h"

#include <algorithm>

#include <fmt/format.h>

DataMgr::DataMgr() = default;

DataMgr::~DataMgr() = default;

// Mirrors the registrations in Init; a listener added there needs its removal here, or an event
// could reach a destroyed manager.
void DataMgr::OnDestroy() {
    Tansy::EventManager::RemoveListener<LGEventFactoryUnlock>(this, &DataMgr::OnFactoryUnlock);
    Tansy::EventManager::RemoveListener<LGEventFactoryUpLevel>(this, &DataMgr::OnFactoryUpLevel);
    Tansy::EventManager::RemoveListener<LGEventFloorUnlock>(this, &DataMgr::OnFloorUnlock);
    Tansy::EventManager::RemoveListener<LGEventGameSave>(this, &DataMgr::OnSaveEvent);
}

void DataMgr::Init(const std::string& resDir) {
    BaseDataMgrCore::Init(resDir);
    mMaxItemID = std::make_unique<Tansy::IntCfgKey>("Global_MaxItemID", 0);
    mSaveDataCountDown = std::make_unique<Tansy::CountDown>(60.0f, [this] { SaveData(); });
    Tansy::EventManager::AddListener<LGEventFactoryUnlock>(this, &DataMgr::OnFactoryUnlock);
    Tansy::EventManager::AddListener<LGEventFactoryUpLevel>(this, &DataMgr::OnFactoryUpLevel);
    Tansy::EventManager::AddListener<LGEventFloorUnlock>(this, &DataMgr::OnFloorUnlock);
    Tansy::EventManager::AddListener<LGEventGameSave>(this, &DataMgr::OnSaveEvent);
}

void DataMgr::LogicUpdate() {
    BaseDataMgrCore::LogicUpdate();
    UpdateTouchSpeed();
    mSaveDataCountDown->Tick();
}

void DataMgr::ClearData() { BaseDataMgrCore::ClearData(); }

void DataMgr::SaveData() {
    engine::Log::Info("DataMgr SaveData");
    engine::PlayerPrefs::Store().Save();
}

int DataMgr::NewItemID() {
    mMaxItemID->SetVal(mMaxItemID->Val() + 1);
    return mMaxItemID->Val();
}

int DataMgr::NewDynamicID() {
    int id = sDynamicID;
    // The setter wraps before the counter can overflow: after 2147483646 is handed out, the next
    // ID is 0.
    SetmDynamicID(id + 1);
    return id;
}

int DataMgr::CommonAD2LimitCount(CommonAdType adType) const {
    auto it = mCommonAd2CountDict.find(adType);
    return it == mCommonAd2CountDict.end() ? mDefaultAdLimitCount : it->second;
}

void DataMgr::ShowRewardAD(CommonAdType commonAdType, const std::function<void()>& doneCallBack) {
    engine::Log::Info("[" + engine::ShortTypeNameOf<DataMgr>() + "] commonAdType:" + ::ToString(commonAdType));
    // Recorded before the callback runs, so the callback can already read which action was
    // claimed.
    mLastRewardADType = commonAdType;
    if (doneCallBack) doneCallBack();
}

void DataMgr::UpdateTouchSpeed() {
    float dt = engine::Time::deltaTime();
    // A touch sets the acceleration to 5, which decays by 15 per second and jumps to -5 once below
    // 0. With frames of 0.1 s the speed goes from 1 to about 1.35, 1.55 and 1.6, then falls to 1.1
    // and stops at 1.
    mTouchAcc -= 3 * Touch_MaxAcc * dt;
    if (mTouchAcc < 0) mTouchAcc = Touch_MinAcc;
    mTouchAcc = std::clamp(mTouchAcc, Touch_MinAcc, Touch_MaxAcc);
    mTouchSpeed = std::clamp(mTouchSpeed + mTouchAcc * dt, 1.0f, Touch_MaxSpeed);
    if (mEnableScaleScene && Tansy::CameraMgr::IsEnabled()) Tansy::CameraMgr::Instance()->ScaleScene(SceneScale());
}

void DataMgr::ReportFactoryUnlock(int facID) { ReportCustom("FactoryUnlock", fmt::format("{:04}", facID)); }

// Zero padding sets a minimum width: factory 3 and floor 12 give "0003_012", while a longer number
// is kept whole.
void DataMgr::ReportFloorUnlock(int facID, int floorNum) {
    ReportCustom("FloorUnlock", fmt::format("{:04}_{:03}", facID, floorNum));
}

void DataMgr::ReportFloorPrestigeUp(int facID, int floorNum, int level) {
    ReportCustom("PrestigeUp", fmt::format("{:04}_{:03}_{:03}", facID, floorNum, level));
}

void DataMgr::ReportFactoryUpLevel(int facID, int level) {
    ReportCustom("FactoryUpLevel", fmt::format("{:04}_{:03}", facID, level));
}
