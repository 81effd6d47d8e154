/*
 * Times one side button: opening starts its clock, the per-frame update ages it, and closing
 * resets it. Opening and closing both broadcast the button's kind and state.
 */
#include "game/rewards/FlyBtnLogic.h"

#include "engine/core/Time.h"
#include "framework/events/BoostEvents.h"
#include "framework/events/EventManager.h"
#include "framework/util/Util.h"
#include "game/model/DataMgr.h"
#include "game/rewards/FlyMgr.h"

FlyBtnLogic::FlyBtnLogic(FlyRewardType flyRewardType) : mType(flyRewardType) {}

void FlyBtnLogic::OpenFlyBtn() {
    // Returning here keeps a repeated open from restarting the clock or announcing the button
    // twice.
    if (mIsShow) return;
    mFlyBtnPassTime = 0;
    mIsShow = true;
    Tansy::EventManager::Broadcast(LGEventShowFlyBtn(mType, true));
}

void FlyBtnLogic::CloseFlyBtn() {
    mIsShow = false;
    mFlyBtnPassTime = 0;
    Tansy::EventManager::Broadcast(LGEventShowFlyBtn(mType, false));
}

void FlyBtnLogic::UpdateFlyBtn() {
    if (!mIsShow) return;
    mFlyBtnPassTime += engine::Time::deltaTime();
    const bool expired = mFlyBtnPassTime >= static_cast<float>(DataMgr::Instance()->MaxAdBtnSecs);
    // Asked every frame, because the room for a ball can vanish while the button is showing.
    const bool noBallPlace = mType == FlyRewardType::AddHero && !FlyMgr::Instance()->IsFlyTypeEnable(mType);
    if (expired || noBallPlace) CloseFlyBtn();
}

float FlyBtnLogic::mFlyBtnLeftTime() const {
    return mIsShow ? static_cast<float>(DataMgr::Instance()->MaxAdBtnSecs) - mFlyBtnPassTime : 0;
}

std::string FlyBtnLogic::mLeftTimeStr() const { return Util::GetTimeDesc(mFlyBtnLeftTime(), true); }
