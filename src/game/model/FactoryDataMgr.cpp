/*
 * Keeps the worlds by number, remembers which one is current in a saved key, and forwards
 * questions about income, balls and wallet to that world. Init has to run before the current world
 * or the skin is changed, because it creates the keys and subscribes the bus handlers that add
 * balls or buy a world. Lookups go through FactoryOfID, which may create a world on the spot, so
 * even a const query can grow the map. Unlocking is check, pay, then initialise the world;
 * entering it stores the new number before FactoryChange is sent.
 */
#include "game/model/FactoryDataMgr.h"

#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "framework/events/Send.h"
#include "framework/events/UIEvents.h"
#include "framework/persist/CfgKeys.h"
#include "game/model/CoinBean.h"
#include "game/model/CoinMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/ModelSettings.h"
#include "game/rewards/FlyMgr.h"
#include "tables/RefFactory.h"
#include "ui/MsgTipWindow.h"
#include "ui/ScriptLocalization.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

namespace Gyrell {

// Defined here because the header only forward-declares FactoryInfo and IntCfgKey, and the
// unique_ptr members need the complete types to delete them.
FactoryDataMgr::FactoryDataMgr() = default;

// Undoes the four subscriptions made in Init. The bus was given this object's address, so a
// handler left registered would be called on a destroyed roster.
FactoryDataMgr::~FactoryDataMgr() {
    Tansy::EventManager::RemoveListener<UIEventSummonHeroByAD>(this, &FactoryDataMgr::OnSummonHeroByAD);
    Tansy::EventManager::RemoveListener<UIEventHeroSelected>(this, &FactoryDataMgr::OnHeroSelected);
    Tansy::EventManager::RemoveListener<UIEventEnterNextWorld>(this, &FactoryDataMgr::OnEnterNextWorld);
    Tansy::EventManager::RemoveListener<UIEventSpecialHeroByAD>(this, &FactoryDataMgr::OnSpecialHeroByAD);
}

void FactoryDataMgr::Init() {
    for (const auto& [key, row] : RefFactory::CacheMap()) {
        mWorlds[key] = std::make_unique<FactoryInfo>(row);
        engine::Log::Info(fmt::format("InitDic item.Key {} ", key));
    }
    mMaxFactoryID = kMaxFactoryID;
    mMinFactoryID = kMinFactoryID;
    mKeyHeroSkin = std::make_unique<Tansy::IntCfgKey>("Fac_Skin", 0);
    mCurFacKey = std::make_unique<Tansy::IntCfgKey>("FacMgr_CurFacID", 1);
    // The saved number is forced into the allowed range first, so the lookups below start from a
    // valid world number.
    mCurFacKey->SetVal(std::min(mCurFacKey->Val(), mMaxFactoryID));
    mCurFacKey->SetVal(std::max(mCurFacKey->Val(), mMinFactoryID));
    // A current world the roster does not hold cannot come from play: a damaged save entry.
    if (!mWorlds.empty() && mWorlds.find(mCurFacKey->Val()) == mWorlds.end()) {
        engine::Log::Warning(fmt::format(
            "The save entry \"FacMgr_CurFacID\" names the world {}, which the roster does not hold; world 1 is used.",
            mCurFacKey->Val()));
        mCurFacKey->SetVal(kMinFactoryID);
    }

    // World 1 has no world before it to pay from, so CanUnlock refuses it; a new game gets its
    // first world here instead, without payment.
    if (CurFacID() == 1) {
        FactoryInfo* first = FactoryOfID(1);
        if (first && !first->IsUnlock()) {
            engine::Log::Info("Init Fac Data");
            first->Init();
        }
    }

    Tansy::EventManager::AddListener<UIEventSummonHeroByAD>(this, &FactoryDataMgr::OnSummonHeroByAD);
    Tansy::EventManager::AddListener<UIEventHeroSelected>(this, &FactoryDataMgr::OnHeroSelected);
    Tansy::EventManager::AddListener<UIEventEnterNextWorld>(this, &FactoryDataMgr::OnEnterNextWorld);
    Tansy::EventManager::AddListener<UIEventSpecialHeroByAD>(this, &FactoryDataMgr::OnSpecialHeroByAD);

    if (FlyMgr::HasInstance()) {
        // Looked up at each call: the flying-reward manager may outlive this roster.
        FlyMgr::Instance()->mFuncCheckAddHero = [] {
            // With no roster or no current world the answer is false.
            const FactoryInfo* world = HasInstance() ? Instance()->CurFactoryInfo() : nullptr;
            return world && world->CanADSummonUp().mSuccess;
        };
    }
}

void FactoryDataMgr::LogicUpdate() {
    // Only worlds already created are visited. One created later runs CheckExpire in its own
    // constructor, so it does not start with overdue special balls.
    for (auto& [facID, world] : mWorlds) world->CheckExpire();
}

// The map owns the result, so callers must not delete it. A failed lookup stores nothing and is
// repeated in full at the next request.
FactoryInfo* FactoryDataMgr::FactoryOfID(int facID) const {
    if (auto found = mWorlds.find(facID); found != mWorlds.end()) return found->second.get();
    if (facID < mMinFactoryID || facID > mMaxFactoryID) return nullptr;
    std::optional<RefFactory> row = RefFactory::GetRef(facID);
    if (!row) return nullptr;
    // The slot is inserted empty before the world is built, so a lookup of the same number during
    // construction yields null instead of building a second world.
    auto& slot = mWorlds[facID];
    slot = std::make_unique<FactoryInfo>(*row);
    return slot.get();
}

// Before Init has created the key this answers world 1, so early queries work.
int FactoryDataMgr::CurFacID() const { return mCurFacKey ? mCurFacKey->Val() : kMinFactoryID; }

// Unlike CurFacID this does not test the key, so it may only be called after Init.
void FactoryDataMgr::SetCurFacID(int facID) { mCurFacKey->SetVal(std::clamp(facID, mMinFactoryID, mMaxFactoryID)); }

double FactoryDataMgr::IncomePerSec() const {
    const FactoryInfo* world = CurFactoryInfo();
    return world ? world->IncomePerSec() : 0;
}

double FactoryDataMgr::IncomeBasePerSec() const {
    const FactoryInfo* world = CurFactoryInfo();
    return world ? world->IncomeBasePerSec() : 0;
}

CoinBean* FactoryDataMgr::mCoinBean() {
    FactoryInfo* world = CurFactoryInfo();
    return world ? &world->mCoinBean() : nullptr;
}

int FactoryDataMgr::CurMaxHeroLevel() const {
    const FactoryInfo* world = CurFactoryInfo();
    // The fallback 1 matches what a world without balls reports.
    return world ? world->CurMaxHeroLevel() : 1;
}

std::string FactoryDataMgr::CurMaxHeroShowTemplate() const {
    const FactoryInfo* world = CurFactoryInfo();
    return world ? world->HeroLevel2Template(world->CurMaxHeroLevel()) : std::string();
}

HeroSkin FactoryDataMgr::mHeroSkin() const { return static_cast<HeroSkin>(mKeyHeroSkin->Val()); }
void FactoryDataMgr::SetmHeroSkin(HeroSkin skin) { mKeyHeroSkin->SetVal(static_cast<int>(skin)); }

// ---- Navigation ------------------------------------------------------------------------

bool FactoryDataMgr::IsShowPre() const { return CurFacID() - 1 >= mMinFactoryID; }

bool FactoryDataMgr::IsShowNext() const {
    // The end is tested before the lock. Stepping on is offered only from an unlocked world,
    // although NextFactor itself does not enforce that.
    if (CurFacID() == mMaxFactoryID) return false;
    return mIsUnlock();
}

bool FactoryDataMgr::IsShowUnlock() const {
    // Leaving at the last world also keeps the + 1 below from overflowing an int.
    if (CurFacID() == mMaxFactoryID || !mIsUnlock()) return false;
    const FactoryInfo* next = FactoryOfID(CurFacID() + 1);
    return next && !next->IsUnlock();
}

void FactoryDataMgr::NextFactor(bool isNext) {
    // Added in 64 bits: from world 2147483647 a step on gives 2147483648, which the clamp brings
    // back. At either end the world stays the same, yet the message is still sent.
    const std::int64_t next = static_cast<std::int64_t>(CurFacID()) + (isNext ? 1 : -1);
    SetCurFacID(static_cast<int>(std::clamp<std::int64_t>(next, mMinFactoryID, mMaxFactoryID)));
    Send::SendMsg(SendType::FactoryChange);
}

// ---- Unlocking -------------------------------------------------------------------------

bool FactoryDataMgr::mIsUnlock() const {
    const FactoryInfo* world = CurFactoryInfo();
    return world && world->IsUnlock();
}

double FactoryDataMgr::UnlockCost(int facID) const {
    // With a base cost of 100, world 2 costs 200, world 3 costs 400 and world 1 nothing.
    return ModelSettings::Current().mBaseFacUnlockCost * 2 * (static_cast<double>(facID) - 1);
}

CheckResult FactoryDataMgr::CanUnlock(int facID) const {
    const FactoryInfo* world = FactoryOfID(facID);
    const FactoryInfo* payer = facID > mMinFactoryID ? FactoryOfID(facID - 1) : nullptr;
    // A world without a world before it to pay from cannot be bought.
    if (!world || world->IsUnlock() || !payer) return CheckResult::DefaultFail();
    // A balance equal to the cost is enough.
    if (UnlockCost(facID) > payer->mCoinBean().mCoin())
        return CheckResult::BuildFail(CheckStatus::Fail_CoinNotEnough);
    return CheckResult::DefaultSuccess();
}

// Needs no preceding world, since the balance comes from the coin manager.
CheckResult FactoryDataMgr::CanUnlockByGlobal(int facID) const {
    const FactoryInfo* world = FactoryOfID(facID);
    if (!world || world->IsUnlock() || !CoinMgr::HasInstance()) return CheckResult::DefaultFail();
    if (UnlockCost(facID) > CoinMgr::Instance()->mCoin())
        return CheckResult::BuildFail(CheckStatus::Fail_CoinNotEnough);
    return CheckResult::DefaultSuccess();
}

bool FactoryDataMgr::TryUnlock(int facID) {
    if (!CanUnlock(facID).mSuccess) {
        ShowCheckFailedTip();
        return false;
    }
    // The successful check proved that both worlds exist, so neither lookup needs a null test.
    // Both the check and the payment use UnlockCost, so the amount taken is the amount tested.
    FactoryOfID(facID - 1)->mCoinBean().AddCoin(-UnlockCost(facID));
    FactoryOfID(facID)->Init();
    return true;
}

bool FactoryDataMgr::TryUnlockByGlobal(int facID) {
    if (!CanUnlockByGlobal(facID).mSuccess) {
        ShowCheckFailedTip();
        return false;
    }
    CoinMgr::Instance()->AddCoin(-UnlockCost(facID));
    FactoryOfID(facID)->Init();
    return true;
}

bool FactoryDataMgr::UnlockAndEnter(int facID) {
    if (!TryUnlock(facID)) return false;
    // Stored before the message, so listeners that ask for the current world get the new one.
    SetCurFacID(facID);
    Send::SendMsg(SendType::FactoryChange);
    return true;
}

void FactoryDataMgr::ShowCheckFailedTip() const {
    if (MsgTipWindow* tip = MsgTipWindow::Instance()) tip->ShowTip(ScriptLocalization::Msg_CheckFailed());
}

// ---- Bus events ------------------------------------------------------------------------

void FactoryDataMgr::OnSummonHeroByAD(const UIEventSummonHeroByAD&) {
    // The free ball gets the highest level present, or level 1 in a world without balls.
    if (FactoryInfo* world = CurFactoryInfo()) world->OnSuccessUpSummon(world->CurMaxHeroLevel(), true);
}

void FactoryDataMgr::OnHeroSelected(const UIEventHeroSelected& evt) {
    FactoryInfo* world = CurFactoryInfo();
    if (!world) return;
    // The type is stored before the ball is added, so the new ball never exists under the level's
    // previous type.
    world->SetHeroLevelType(evt.mLevel, static_cast<HeroType>(evt.mIndex));
    world->OnSuccessUpSummon(evt.mLevel, true);
}

// Buys the world already current, which can be locked because NextFactor enters locked worlds. If
// it is unlocked, the check fails and the tip appears.
void FactoryDataMgr::OnEnterNextWorld(const UIEventEnterNextWorld&) { UnlockAndEnter(CurFacID()); }

void FactoryDataMgr::OnSpecialHeroByAD(const UIEventSpecialHeroByAD&) {
    if (FactoryInfo* world = CurFactoryInfo()) world->OnSuccessUpSpecialHero();
}

} // namespace Gyrell
