#pragma once

#include "framework/data/Subject.h"
#include "game/model/CheckResult.h"
#include "game/model/HeroType.h"
#include "tables/RefFactory.h"
#include "tables/RefLayout.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CoinBean;
namespace Tansy {
class BoolCfgKey;
class IntCfgKey;
class IntListCfgKey;
} // namespace Tansy

namespace Gyrell {

class HeroInfo;

// The state and rules of one world (factory): unlock flag, wallet, layout (size) level L,
// income level I, summon count S, merge count M, its balls and the ball type of each level,
// and every rule that turns coins into progress. F is the world number (the factory row's
// Index). Key names: FactoryKeyNames.
//
// Coins in the checks are always the coin manager's balance, which is the current world's
// wallet. Each change is complete when its bus event goes out; the scene only follows.
class FactoryInfo {
public:
    // Game seconds a layout upgrade must wait after the previous one.
    static constexpr float kUpLayoutWaitSecs = 0.1f;
    // The summon count of world 1 at which the rating prompt is offered.
    static constexpr int kRateSummonCount = 15;

    // Loads the world of `refFactory`: its keys and its balls.
    explicit FactoryInfo(const RefFactory& refFactory);
    ~FactoryInfo();
    FactoryInfo(const FactoryInfo&) = delete;
    FactoryInfo& operator=(const FactoryInfo&) = delete;

    // ---- The world ---------------------------------------------------------------------
    const RefFactory& mRefFactory() const { return mRow; }
    // The layout row of the current layout level; empty when the table has none.
    const std::optional<RefLayout>& mRefLayout() const { return mLayoutRow; }
    int RefFactoryID() const { return mRow.Index(); }
    int RefFactoryIndex() const { return mRow.Index() - 1; }
    const std::string& FacTemplateName() const { return mRow.TemplateName(); }
    bool IsUnlock() const;
    // The roster's current world is this one.
    bool IsCurrntChooseFactory() const;
    CoinBean& mCoinBean() const { return *mWallet; }

    // ---- Layout ------------------------------------------------------------------------
    int mLayoutLevel() const;
    int mLayoutIndex() const { return mLayoutLevel() - 1; }
    int MaxLayoutLevel() const;
    bool IsMaxLayoutLevel() const { return mLayoutLevel() >= MaxLayoutLevel(); }
    bool IsCompleted() const { return IsMaxLayoutLevel(); }
    bool mIsExtLayout() const { return mLayoutLevel() > 8; }
    // Empty when the layout row is missing.
    std::string mLayoutTemplateName() const;
    // Game time (Time::time) of the last layout upgrade.
    float mUpLayouTime() const { return mUpLayoutTime; }

    // ---- Balls -------------------------------------------------------------------------
    const std::vector<std::unique_ptr<HeroInfo>>& mHeros() const { return mHeroList; }
    int Layout2MaxHeroLevel() const { return mLayoutLevel(); }
    int MaxRefHeroLevel() const;
    // Balls at or above this level never merge (the launcher's mHeroMaxLevelRelateType).
    int MaxSummonHeroLevel() const;
    // Balls in the ID list, the special one included.
    int mHeroNum() const;
    // Ball places of the current layout; 0 when the layout row is missing.
    int mHeroMaxNum() const;
    // Highest level among the balls (special ones included); 1 when there are none.
    int CurMaxHeroLevel() const;
    int HeroCountOfLevel(int level) const;
    HeroInfo* HeroOfID(int heroID) const;
    // Position of the ball among all balls sorted by ascending ID; 0 when absent.
    int OrderOfHero(int heroID) const;
    HeroInfo* mSpecialHero() const;
    // Level of summoned balls when none is asked for.
    int mSummonDefaultLV() const { return mSummonDefault; }

    // ---- Income ------------------------------------------------------------------------
    int mIncomeLevel() const;
    int mSummonTimes() const;
    int mMergeTimes() const;
    // 1 + 0.1 × (I − 1).
    double IncomeMul() const;
    // Σ UnitPrice × L / 10 over all balls.
    double IncomeBasePerSec() const;
    double IncomePerSec() const { return IncomeBasePerSec(); }
    // Σ HeroInfo::UnitPriceExpr(F, level) over the regular balls.
    double TotalUnitPrice() const;
    double SpecialUnitPrice() const { return 2 * TotalUnitPrice(); }

    // ---- Costs (coins; each from the counter before it is raised) ----------------------
    // (3 × ⌊(S − 1) / 4⌋² + 20 × S) × F
    double SummonTimesUpCost() const;
    // (M² + 75 × M + 50) × F
    double MergeHeroCost() const;
    // (17.5 × (I − 1)² + 20 × I) × F
    double IncomeUpCost() const;
    // The launcher's layout cost of level L (its last entry from level 8 or the end of the
    // table on) × (2F − 1).
    double UpLayoutCost() const;
    bool CheckSummonUpCoin() const;
    bool CheckMergeHeroCoin() const;
    // The lowest level with at least three balls that may merge; 0 when none has.
    int CheckMergeHeroNum() const;

    // ---- Checks (the first failing condition answers) ----------------------------------
    CheckResult CanADUpLayout() const;
    CheckResult CanUpLayout() const;
    CheckResult CanIncomeUp() const;
    CheckResult CanADSummonUp() const;
    CheckResult CanSummonUp() const;
    // On success the data holds the merge level (int).
    CheckResult CanMergeHero() const;

    // ---- Per-level flags and types -----------------------------------------------------
    // Created on first request.
    Tansy::BoolCfgKey& HeroLevel2RewardKey(int level);
    Tansy::IntCfgKey& HeroLevel2TypeKey(int level) const;
    HeroType GetHeroLevelType(int level) const;
    // Stores the level's type; every ball's cached price follows.
    void SetHeroLevelType(int level, HeroType heroType);
    Tansy::Subject& mHeroLevel2TypeSubject() { return mTypeSubject; }
    // Project path "Hero/" + the ball row's template of that level and its chosen type.
    std::string HeroLevel2Template(int level) const;
    std::string HeroLevelAndType2Template(int level, HeroType heroType) const;

    // ---- Actions -----------------------------------------------------------------------
    // Paid forms: check, spend, then the granted form; a failed check shows a tip. True when
    // the action was done.
    bool UpSummon();
    bool MergeHero();
    bool UpLayout();
    bool UpIncome();
    // Granted forms (reward actions call them directly). A summon of level 0 summons
    // mSummonDefaultLV; the new ball, or null when there is no room.
    HeroInfo* OnSuccessUpSummon(int summonLV, bool showRate);
    void OnSuccessMergeHero();
    void OnSuccessUpLayout();
    void OnSuccessUpIncome();
    // Adds the special ball: no capacity check, not a summon.
    HeroInfo* OnSuccessUpSpecialHero();

    // First unlock: one ball of the default summon level on the default layout.
    void Init();
    // Once per frame.
    void LogicUpdate() { CheckExpire(); }
    // Deletes every special ball whose time is up.
    void CheckExpire();
    void ResetLayout();
    void ResetSummonLV();

    Tansy::IntCfgKey& mKeyLayoutLevel() const { return *mLayoutKey; }
    Tansy::IntCfgKey& mKeyIncomeLV() const { return *mIncomeKey; }
    Tansy::IntCfgKey& mKeySummonLV() const { return *mSummonKey; }
    Tansy::IntCfgKey& mKeyMergeTimes() const { return *mMergeKey; }
    Tansy::IntListCfgKey& mKeyHeroIDs() const { return *mHeroIDsKey; }
    Tansy::BoolCfgKey& mKeyUnlocked() const { return *mUnlockedKey; }

private:
    // Creates a ball of `level` on the lowest free place; null when none is free.
    HeroInfo* SummonHero(int level);
    // Appends a ball record and its ID; the caller saves the ID list.
    HeroInfo& AddHero(std::unique_ptr<HeroInfo> hero);
    // Takes a ball out of the world and the ID list and clears its keys; the caller saves the
    // ID list. Returns the ID.
    int DeleteHero(std::size_t index);
    void ShowTip(bool noGold) const;

    RefFactory mRow;
    std::optional<RefLayout> mLayoutRow;
    float mUpLayoutTime = 0;
    int mSummonDefault = 1;
    std::unique_ptr<Tansy::BoolCfgKey> mUnlockedKey;
    std::unique_ptr<Tansy::IntListCfgKey> mHeroIDsKey;
    std::unique_ptr<CoinBean> mWallet;
    std::unique_ptr<Tansy::IntCfgKey> mIncomeKey;
    std::unique_ptr<Tansy::IntCfgKey> mSummonKey;
    std::unique_ptr<Tansy::IntCfgKey> mMergeKey;
    std::unique_ptr<Tansy::IntCfgKey> mLayoutKey;
    std::map<int, std::unique_ptr<Tansy::BoolCfgKey>> mHeroLevel2Rewarded;
    // Created on demand, also by const queries.
    mutable std::map<int, std::unique_ptr<Tansy::IntCfgKey>> mHeroLevel2Types;
    Tansy::Subject mTypeSubject;
    // Last, so the balls (which observe the keys and the subject above) go first.
    std::vector<std::unique_ptr<HeroInfo>> mHeroList;
};

} // namespace Gyrell
