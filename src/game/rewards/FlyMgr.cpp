/*
 * Schedules flyers and keeps the side buttons running. The update counts frame time until a flyer
 * is due, OpenFly draws its kind from the filtered candidates, and a broadcast tells listeners to
 * show it. The timer then stands still until SetIsShowFly(false) reports the flyer gone.
 */
#include "game/rewards/FlyMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/events/BoostEvents.h"
#include "framework/events/EventManager.h"
#include "game/model/DataMgr.h"
#include "game/rewards/BufferMgr.h"

#include <algorithm>

FlyMgr::FlyMgr() = default;
FlyMgr::~FlyMgr() = default;

void FlyMgr::Init() {
    // emplace leaves existing entries alone, so without this a second Init would keep old buttons
    // and their running clocks.
    mFlyBtnLogics.clear();
    for (const auto& entry : EnumNameTable<FlyRewardType>()) mFlyBtnLogics.emplace(entry.value, FlyBtnLogic(entry.value));
    mCandidates.reserve(mFlyBtnLogics.size());
    IsEnabled = true;
}

void FlyMgr::LogicUpdate() {
    if (!mIsShowFly) {
        curShowFlyTime += engine::Time::deltaTime();
        if (curShowFlyTime >= static_cast<float>(DataMgr::Instance()->MaxShowFlyTime)) OpenFly();
    }
    // Runs also while a flyer is on screen, so the buttons age independently of the flyer timer.
    for (auto& [type, button] : mFlyBtnLogics) button.UpdateFlyBtn();
}

void FlyMgr::OpenFly() {
    // Reset before the draw, so an empty draw waits a full interval and is not retried every
    // frame.
    curShowFlyTime = 0;
    std::optional<FlyRewardType> drawn = DrawFlyRewardType();
    if (!drawn) {
        // Every configured kind is filtered out: drawing from nothing would pick a kind that
        // does not exist. Skip this flyer; the timer has restarted.
        engine::Log::Warning("FlyMgr no enabled fly reward type");
        return;
    }
    // The kind and the flag are set before the broadcast, so listeners can read what the flyer
    // carries.
    mCurRewardType = *drawn;
    mIsShowFly = true;
    Tansy::EventManager::Broadcast(LGEventShowFlyReward());
}

bool FlyMgr::IsFlyTypeEnable(FlyRewardType flyRewardType) const {
    if (flyRewardType != FlyRewardType::AddHero) return true;
    return !mFuncCheckAddHero || mFuncCheckAddHero();
}

// Returns the shared member list, which the next call overwrites. A kind configured twice appears
// twice and so takes two places in the draw.
const std::vector<FlyRewardType>& FlyMgr::FlyCandidates() {
    mCandidates.clear();
    // Without a buff manager no boost can be running, so those filters are skipped.
    const BufferMgr* buffs = BufferMgr::HasInstance() ? BufferMgr::Instance() : nullptr;
    for (FlyRewardType type : DataMgr::Instance()->FlyRewardTypes) {
        if (!IsFlyTypeEnable(type)) continue;
        if (buffs && type == FlyRewardType::Boost && buffs->BoostOpen()) continue;
        if (buffs && type == FlyRewardType::Profit && buffs->ProfitOpen()) continue;
        if (buffs && type == FlyRewardType::AutoCollect && buffs->AutoCollectOpen()) continue;
        mCandidates.push_back(type);
    }
    return mCandidates;
}

std::optional<FlyRewardType> FlyMgr::DrawFlyRewardType() {
    const std::vector<FlyRewardType>& candidates = FlyCandidates();
    if (candidates.empty()) return std::nullopt;
    // The size is passed as an exclusive upper bound: three candidates need indices 0 to 2.
    return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void FlyMgr::OpenFlyBtn(FlyRewardType flyRewardType) {
    if (!IsFlyTypeEnable(flyRewardType)) {
        engine::Log::Info("FlyMgr IsFlyTypeEnable false " + ::ToString(flyRewardType));
        return;
    }
    // The lookup uses at(), which throws when Init has not filled the map.
    FlyBtn(flyRewardType).OpenFlyBtn();
}

void FlyMgr::CloseFlyBtn(FlyRewardType flyRewardType) { FlyBtn(flyRewardType).CloseFlyBtn(); }
