// The actions of a world: paid and granted summon, merge, layout and income upgrades, the
// special ball, the first unlock and the special ball's expiry.

#include "game/model/FactoryInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/events/AppEvents.h"
#include "framework/events/EventManager.h"
#include "framework/events/FactoryEvents.h"
#include "framework/persist/CfgKeys.h"
#include "framework/util/Util.h"
#include "game/model/CoinMgr.h"
#include "game/model/DataMgr.h"
#include "game/model/HeroInfo.h"
#include "game/model/ModelSettings.h"
#include "game/rewards/RateMgr.h"
#include "tables/RefHero.h"
#include "ui/MsgTipWindow.h"
#include "ui/NewFloorWindow.h"
#include "ui/ScriptLocalization.h"

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

namespace Gyrell {

namespace {

// Tests no balance: each paid form below runs its own check before it charges.
void Spend(double cost) { CoinMgr::Instance()->AddCoin(-cost); }

void Report(const char* reportType) { Tansy::EventManager::Broadcast(LGEventReportEvent(reportType)); }

} // namespace

void FactoryInfo::ShowTip(bool noGold) const {
    // Without a tip window the refusal stays silent; the caller still gets false.
    if (MsgTipWindow* tip = MsgTipWindow::Instance())
        tip->ShowTip(noGold ? ScriptLocalization::Msg_NoEnoughtGold() : ScriptLocalization::Msg_CheckFailed());
}

// ---- Paid forms ------------------------------------------------------------------------

bool FactoryInfo::UpSummon() {
    if (!CanSummonUp().mSuccess) {
        ShowTip(false);
        return false;
    }
    // The charge comes before the grant, because the grant raises mSummonKey and a cost that
    // follows that count would already be the next one.
    Spend(SummonTimesUpCost());
    // Level 0 selects mSummonDefault, and true lets this summon open the rate window.
    OnSuccessUpSummon(0, true);
    return true;
}

bool FactoryInfo::MergeHero() {
    if (!CanMergeHero().mSuccess) {
        ShowTip(false);
        return false;
    }
    Spend(MergeHeroCost());
    OnSuccessMergeHero();
    return true;
}

bool FactoryInfo::UpLayout() {
    if (!CanUpLayout().mSuccess) {
        ShowTip(false);
        return false;
    }
    Spend(UpLayoutCost());
    OnSuccessUpLayout();
    return true;
}

bool FactoryInfo::UpIncome() {
    if (!CanIncomeUp().mSuccess) {
        // Only this paid form answers a failed check with the no-gold text; the other three show
        // the general one.
        ShowTip(true);
        return false;
    }
    Spend(IncomeUpCost());
    OnSuccessUpIncome();
    return true;
}

// ---- Granted forms ---------------------------------------------------------------------

HeroInfo* FactoryInfo::OnSuccessUpSummon(int summonLV, bool showRate) {
    // The granted form makes its own check, so a paid summon has to pass both CanSummonUp and this
    // one; a refusal here leaves the count as it was.
    if (!CanADSummonUp().mSuccess) {
        engine::Log::Warning("OnSuccessUpSummon fail ");
        return nullptr;
    }
    mSummonKey->SetVal(mSummonKey->Val() + 1);
    if (summonLV == 0) summonLV = mSummonDefault;
    HeroInfo* hero = SummonHero(summonLV);
    if (!hero) return nullptr;
    engine::Log::Info(fmt::format("OnSuccessUpSummon heroInfo {}", hero->mHeroID()));
    // Sent after SummonHero has listed the ball and saved its ID, so a listener can already find
    // it.
    Tansy::EventManager::Broadcast(LGEventAddHero(RefFactoryID(), hero->mHeroID()));
    Report("AddHero");
    // The test is for equality, so the window is asked for by the summon that brings world 1
    // exactly to kRateSummonCount, not by later ones.
    if (RefFactoryID() == 1 && mSummonKey->Val() == kRateSummonCount && showRate && RateMgr::HasInstance())
        RateMgr::Instance()->TryShowRateWindow(true);
    return hero;
}

void FactoryInfo::OnSuccessMergeHero() {
    // The level is looked up afresh, and 0 means nothing to merge: the method then leaves before
    // any count or ball has changed.
    const int level = CheckMergeHeroNum();
    if (level == 0) {
        engine::Log::Warning("OnSuccessMergeHero level is zero");
        return;
    }
    mMergeKey->SetVal(mMergeKey->Val() + 1);

    // The three mergeable balls of that level on the lowest places.
    std::vector<std::size_t> byPlace(mHeroList.size());
    // Sorts indices rather than the list itself, so mHeroList keeps its order. Balls at places 4,
    // 0, 2 give the indices 1, 2, 0.
    std::iota(byPlace.begin(), byPlace.end(), std::size_t{0});
    std::stable_sort(byPlace.begin(), byPlace.end(), [this](std::size_t a, std::size_t b) {
        return mHeroList[a]->mHeroPos() < mHeroList[b]->mHeroPos();
    });
    // IDs are kept instead of indices, because each deletion shifts the balls behind it.
    std::vector<int> removedIDs;
    for (std::size_t index : byPlace) {
        const HeroInfo& hero = *mHeroList[index];
        // CanMerge also drops special balls and balls not rolling on the track.
        if (!hero.CanMerge() || hero.mLevel() != level) continue;
        removedIDs.push_back(hero.mHeroID());
        if (removedIDs.size() == 3) break;
    }
    for (int heroID : removedIDs) {
        for (std::size_t i = 0; i < mHeroList.size(); ++i) {
            if (mHeroList[i]->mHeroID() == heroID) {
                DeleteHero(i);
                // Leaves the inner loop at once: the erase has moved the next ball into slot i.
                break;
            }
        }
    }
    // DeleteHero changes the ID list in memory only, so this one save covers all removed balls,
    // even when SummonHero below finds no place and returns without saving.
    mHeroIDsKey->Save();

    const int newLevel = level + 1;
    if (CurMaxHeroLevel() < newLevel) {
        ResetSummonLV();
        // Balls under the summon default are raised to it. With a default of 3, a level 1 ball
        // becomes 3 and a level 4 ball stays.
        for (std::size_t i = 0; i < mHeroList.size(); ++i) mHeroList[i]->TryUpgradeHero(mSummonDefault);
        if (NewFloorWindow* window = NewFloorWindow::Instance()) {
            window->OpenWindow(newLevel, HeroLevel2Template(newLevel),
                               HeroInfo::UnitPriceExpr(RefFactoryID(), newLevel), false);
        }
    }
    // Has to follow the deletions: the merged places count as free only then, and with mUseOldMode
    // on the new ball may take over a merged ball's ID and therefore its keys, which ClearData
    // would otherwise wipe.
    HeroInfo* created = SummonHero(newLevel);
    if (!created) engine::Log::Warning(fmt::format("OnSuccessMergeHero no free place for level {}", newLevel));
    // The scene removes the merged balls also when no new one could be placed (ID -1).
    Tansy::EventManager::Broadcast(LGEventMergeHero(RefFactoryID(), created ? created->mHeroID() : -1, removedIDs));
    Report("MergeHero");
}

void FactoryInfo::OnSuccessUpLayout() {
    mUpLayoutTime = engine::Time::time();
    // Nothing is tested here: UpLayout runs CanUpLayout first, while a direct call raises the
    // level regardless.
    mLayoutKey->SetVal(mLayoutKey->Val() + 1);
    ResetLayout();
    // Read after the key has moved and ResetLayout has run; the report and the event both carry
    // this value.
    const int level = mLayoutLevel();
    RefHero::GetByKeys(RefFactoryID(), level);  // a level the ball table lacks is logged there
    DataMgr::Instance()->ReportFloorUnlock(RefFactoryID(), level);
    Tansy::EventManager::Broadcast(LGEventFloorUnlock(RefFactoryID(), level));
    Report("UnlockFloor");
}

void FactoryInfo::OnSuccessUpIncome() {
    mIncomeKey->SetVal(mIncomeKey->Val() + 1);
    Tansy::EventManager::Broadcast(LGEventUpgradeAttr());
    Report("UpgradeIncome");
}

HeroInfo* FactoryInfo::OnSuccessUpSpecialHero() {
    // Item ID 7 becomes ball ID 10007.
    const int heroID = DataMgr::Instance()->NewItemID() + HeroInfo::kSpecialIDOffset;
    auto hero = std::make_unique<HeroInfo>(*this, heroID);
    hero->SetmLevel(1);
    // Place -1 matches no candidate in SummonHero, so a special ball takes up no place. With
    // mUseOldMode the write does nothing and the place reads as the large ID, with the same effect
    // for places below it.
    hero->SetmHeroPos(-1);
    hero->SetmIsSpecialHero(true);
    // The price is taken once, now; later income upgrades don't change it for this ball.
    hero->SetmSpecialPrice(SpecialUnitPrice());
    hero->SetmCreatedSecs(static_cast<double>(Util::CurrentSeconds()));
    HeroInfo& added = AddHero(std::move(hero));
    mHeroIDsKey->Save();
    Tansy::EventManager::Broadcast(LGEventAddHero(RefFactoryID(), heroID));
    return &added;
}

// ---- Unlock and expiry -----------------------------------------------------------------

void FactoryInfo::Init() {
    mUnlockedKey->SetVal(true);
    // A locked world holds no balls; records left by a damaged save leave with their keys.
    while (!mHeroList.empty()) DeleteHero(mHeroList.size() - 1);
    // DeleteHero removes only the IDs of listed balls, so this also drops IDs that have no record.
    mHeroIDsKey->SetVal({});
    mLayoutKey->SetVal(ModelSettings::Current().mDefaultSizeLevel);
    ResetLayout();
    // The first ball is free, since the granted form is called directly; the layout is set before
    // it because SummonHero searches only mHeroMaxNum places.
    OnSuccessUpSummon(0, true);
    Tansy::EventManager::Broadcast(LGEventFactoryUnlock(RefFactoryID()));
    Report("UnlockFloor");
    DataMgr& dataMgr = *DataMgr::Instance();
    dataMgr.ReportFactoryUnlock(RefFactoryID());
    dataMgr.ReportFloorUnlock(RefFactoryID(), mLayoutLevel());
    dataMgr.LevelTotalEvent();
}

void FactoryInfo::CheckExpire() {
    // Runs from the back, so a deletion doesn't shift the balls still to be visited.
    for (std::size_t i = mHeroList.size(); i-- > 0;) {
        if (i >= mHeroList.size()) continue;  // a listener of an earlier expiry changed the list
        const HeroInfo& hero = *mHeroList[i];
        if (!hero.mIsSpecialHero() || !hero.mIsExpired()) continue;
        // The record is destroyed in this call and the reference above dies with it; the event
        // uses the returned ID.
        const int heroID = DeleteHero(i);
        mHeroIDsKey->Save();
        Tansy::EventManager::Broadcast(LGEventReloadHero(RefFactoryID(), heroID, false));
    }
}

// ---- Records ---------------------------------------------------------------------------

HeroInfo* FactoryInfo::SummonHero(int level) {
    const int places = mHeroMaxNum();
    int place = -1;
    // Finds the lowest free place: with 0, 1 and 3 taken it stops at 2.
    for (int candidate = 0; candidate < places && place < 0; ++candidate) {
        const bool taken = std::any_of(mHeroList.begin(), mHeroList.end(),
                                       [candidate](const auto& hero) { return hero->mHeroPos() == candidate; });
        if (!taken) place = candidate;
    }
    // A full track returns before an item ID is drawn or a record made.
    if (place < 0) return nullptr;
    // Drawn in both modes, so item IDs advance the same way whichever scheme is in use.
    const int itemID = DataMgr::Instance()->NewItemID();
    const int heroID = ModelSettings::Current().mUseOldMode ? place : itemID;
    auto hero = std::make_unique<HeroInfo>(*this, heroID);
    // Level and place are written explicitly, because the constructor loads whatever the save
    // holds for this ID.
    hero->SetmLevel(level);
    hero->SetmHeroPos(place);
    HeroInfo& added = AddHero(std::move(hero));
    mHeroIDsKey->Save();
    return &added;
}

// Appends the ID and the record together but leaves saving to the caller. The ID is read before
// the move empties the pointer. The returned reference survives growth of the list, as the ball
// lives on the heap, and ends when the ball is deleted.
HeroInfo& FactoryInfo::AddHero(std::unique_ptr<HeroInfo> hero) {
    mHeroIDsKey->MutableVal().push_back(hero->mHeroID());
    mHeroList.push_back(std::move(hero));
    return *mHeroList.back();
}

// Takes the ball out of both lists, clears its keys and returns its ID. Ownership moves to a local
// first, so the record outlives the erase and can still be read. The index must be in range, and
// the caller saves the ID list.
int FactoryInfo::DeleteHero(std::size_t index) {
    std::unique_ptr<HeroInfo> hero = std::move(mHeroList[index]);
    mHeroList.erase(mHeroList.begin() + static_cast<std::ptrdiff_t>(index));
    const int heroID = hero->mHeroID();
    std::vector<int>& ids = mHeroIDsKey->MutableVal();
    if (auto it = std::find(ids.begin(), ids.end(), heroID); it != ids.end()) ids.erase(it);
    hero->ClearData();
    return heroID;
}

} // namespace Gyrell
