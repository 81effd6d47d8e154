/*
 * Loads one world from its saved keys and computes what its rules ask for: levels, income, costs
 * and whether an action is allowed. Costs depend on the saved counters and the world number, and
 * the Can... checks compare them with the coin manager's balance without spending anything. The
 * layout row and the default summon level are cached, so ResetLayout and ResetSummonLV must run
 * again when the values behind them change. Keys for single ball levels are created when first
 * asked for.
 */
#include "game/model/FactoryInfo.h"

#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "framework/events/FactoryEvents.h"
#include "framework/persist/CfgKeys.h"
#include "game/model/CoinBean.h"
#include "game/model/CoinMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryKeyNames.h"
#include "game/model/HeroInfo.h"
#include "game/model/ModelSettings.h"
#include "tables/RefHero.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Gyrell {

namespace {

// The coin manager's balance: the current world's wallet.
double Coins() { return CoinMgr::HasInstance() ? CoinMgr::Instance()->mCoin() : 0; }

} // namespace

FactoryInfo::FactoryInfo(const RefFactory& refFactory) : mRow(refFactory) {
    const int facID = RefFactoryID();
    // The tuning's mode flag takes part in choosing the key names, so it decides which saved
    // entries this world reads.
    const FactoryKeyNames names = FactoryKeyNames::For(facID, ModelSettings::Current().mUseOldMode);
    mUnlockedKey = std::make_unique<Tansy::BoolCfgKey>(names.unlocked, false);
    mHeroIDsKey = std::make_unique<Tansy::IntListCfgKey>(names.heroIDs, std::vector<int>{});
    // One record is built for each stored ID, in the stored order, so the ball list and the ID
    // list start out matching.
    for (int heroID : mHeroIDsKey->Val()) mHeroList.push_back(std::make_unique<HeroInfo>(*this, heroID));
    mWallet = std::make_unique<CoinBean>(names.coin, 0);
    // Income and layout are levels and start at 1, while summons and merges are counts and start
    // at 0. Income level 1 gives a multiplier of exactly 1.
    mIncomeKey = std::make_unique<Tansy::IntCfgKey>(names.income, 1);
    mSummonKey = std::make_unique<Tansy::IntCfgKey>(names.summon, 0);
    mMergeKey = std::make_unique<Tansy::IntCfgKey>(names.merge, 0);
    mLayoutKey = std::make_unique<Tansy::IntCfgKey>(names.layout, 1);
    // These steps need what was loaded above: the layout row is looked up by the layout key, and
    // the default summon level may depend on the ball levels or the summon count.
    ResetLayout();
    ResetSummonLV();
    CheckExpire();
}

FactoryInfo::~FactoryInfo() {
    // The balls observe this world's keys and subject: they go first.
    mHeroList.clear();
}

// ---- The world -------------------------------------------------------------------------

bool FactoryInfo::IsUnlock() const { return mUnlockedKey->Val(); }

bool FactoryInfo::IsCurrntChooseFactory() const {
    // False while there is no roster.
    return FactoryDataMgr::HasInstance() && FactoryDataMgr::Instance()->CurFacID() == RefFactoryID();
}

// ---- Layout ----------------------------------------------------------------------------

int FactoryInfo::mLayoutLevel() const { return mLayoutKey->Val(); }

int FactoryInfo::MaxLayoutLevel() const { return RefLayout::MaxRefLayoutLevel(RefFactoryID()); }

std::string FactoryInfo::mLayoutTemplateName() const { return mLayoutRow ? mLayoutRow->TemplateName() : ""; }

void FactoryInfo::ResetLayout() {
    // The row is replaced before the broadcast, so listeners already read the new layout. If the
    // table has no such row, the world has no ball places and an empty template name.
    mLayoutRow = RefLayout::GetByKeys(RefFactoryID(), mLayoutLevel());
    Tansy::EventManager::Broadcast(LGEventReloadLayout(RefFactoryID()));
}

// ---- Balls -----------------------------------------------------------------------------

int FactoryInfo::MaxRefHeroLevel() const { return RefHero::MaxRefHeroLevel(RefFactoryID()); }

int FactoryInfo::MaxSummonHeroLevel() const {
    // Fixed takes the highest level in the ball table, and Unlimited sets no practical bound.
    // ChangeBySize leaves the switch and uses the layout level, so layout 5 gives 5.
    switch (ModelSettings::Current().mHeroMaxLevelRelateType) {
    case HeroMaxLevelRelateType::Fixed: return MaxRefHeroLevel();
    case HeroMaxLevelRelateType::Unlimited: return std::numeric_limits<int>::max();
    case HeroMaxLevelRelateType::ChangeBySize: break;
    }
    return mLayoutLevel();
}

// Counts stored IDs, not records, so the ID list has to be kept in step with the ball list for the
// capacity check to hold.
int FactoryInfo::mHeroNum() const { return static_cast<int>(mHeroIDsKey->Val().size()); }

int FactoryInfo::mHeroMaxNum() const { return mLayoutRow ? mLayoutRow->HeroMaxNum() : 0; }

int FactoryInfo::CurMaxHeroLevel() const {
    int highest = 0;
    for (const auto& hero : mHeroList) highest = std::max(highest, hero->mLevel());
    // An empty world gives 1 rather than 0, so callers can use the result directly as a ball
    // level.
    return mHeroList.empty() ? 1 : highest;
}

int FactoryInfo::HeroCountOfLevel(int level) const {
    return static_cast<int>(std::count_if(mHeroList.begin(), mHeroList.end(),
                                          [level](const auto& hero) { return hero->mLevel() == level; }));
}

HeroInfo* FactoryInfo::HeroOfID(int heroID) const {
    for (const auto& hero : mHeroList)
        if (hero->mHeroID() == heroID) return hero.get();
    return nullptr;
}

// With IDs 4, 9 and 6, ball 6 has one smaller ID and gets position 1. The lowest ID also gives 0,
// so 0 alone does not show that a ball is absent.
int FactoryInfo::OrderOfHero(int heroID) const {
    if (!HeroOfID(heroID)) return 0;
    return static_cast<int>(std::count_if(mHeroList.begin(), mHeroList.end(),
                                          [heroID](const auto& hero) { return hero->mHeroID() < heroID; }));
}

HeroInfo* FactoryInfo::mSpecialHero() const {
    for (const auto& hero : mHeroList)
        if (hero->mIsSpecialHero()) return hero.get();
    return nullptr;
}

void FactoryInfo::ResetSummonLV() {
    const ModelSettings& tuning = ModelSettings::Current();
    switch (tuning.mHeroSummonLevelRelateType) {
    case HeroSummonLevelRelateType::ChangeByHeroMax:
        // With an offset of 3, a highest ball of level 7 gives 4, and one of level 2 would give -1
        // and is raised to 1.
        mSummonDefault = std::max(1, CurMaxHeroLevel() - tuning.mHeroSummonLevelRelateVal);
        return;
    // Integer division: 0 to 127 summons give level 1, and the 128th raises it to 2.
    case HeroSummonLevelRelateType::ChangeBySummonTimes: mSummonDefault = mSummonTimes() / 128 + 1; return;
    case HeroSummonLevelRelateType::Fixed2One: break;
    }
    mSummonDefault = 1;
}

// ---- Income ----------------------------------------------------------------------------

int FactoryInfo::mIncomeLevel() const { return mIncomeKey->Val(); }
int FactoryInfo::mSummonTimes() const { return mSummonKey->Val(); }
int FactoryInfo::mMergeTimes() const { return mMergeKey->Val(); }

// Each level above the first adds a tenth, so level 6 gives 1.5.
double FactoryInfo::IncomeMul() const { return 1 + 0.1 * (mIncomeLevel() - 1); }

double FactoryInfo::IncomeBasePerSec() const {
    double sum = 0;
    for (const auto& hero : mHeroList) sum += hero->UnitPrice();
    // Unit prices of 10 and 20 on layout level 5 give 30 × 5 / 10 = 15.
    return sum * mLayoutLevel() / 10;
}

// The special ball is left out because SpecialUnitPrice is twice this sum; counting it would make
// its price depend on itself.
double FactoryInfo::TotalUnitPrice() const {
    double sum = 0;
    for (const auto& hero : mHeroList)
        if (!hero->mIsSpecialHero()) sum += HeroInfo::UnitPriceExpr(RefFactoryID(), hero->mLevel());
    return sum;
}

// ---- Costs -----------------------------------------------------------------------------

double FactoryInfo::SummonTimesUpCost() const {
    // The quadratic part grows once every four summons. For S = 9 in world 2 the block is 2, so
    // the cost is (12 + 180) × 2 = 384.
    const int s = mSummonTimes();
    const double block = (s - 1) / 4;  // truncated toward zero, so S = 0 gives 0
    return (3 * block * block + 20.0 * s) * RefFactoryID();
}

double FactoryInfo::MergeHeroCost() const {
    // Held as a double so the square cannot overflow an int. M = 2 in world 1 costs 4 + 150 + 50 =
    // 204.
    const double m = mMergeTimes();
    return (m * m + 75 * m + 50) * RefFactoryID();
}

double FactoryInfo::IncomeUpCost() const {
    const double i = mIncomeLevel();
    // Level 3 in world 2 costs (70 + 60) × 2 = 260.
    return (17.5 * (i - 1) * (i - 1) + 20 * i) * RefFactoryID();
}

double FactoryInfo::UpLayoutCost() const {
    const std::vector<double>& costs = ModelSettings::Current().mBaseLayoutUnlockCosts;
    // Without a cost table the upgrade costs nothing; the test also protects the back() call
    // below.
    if (costs.empty()) return 0;
    // Levels below 8 have their own entry (when the table has one); from level 8 on the last
    // entry applies, also when the table was made longer in the editor.
    constexpr int kOwnCostLevels = 8;
    const int level = mLayoutLevel();
    // The level itself is the index. In a table of five entries level 3 reads index 3, while level
    // 6 is past the end and takes the last entry.
    const bool ownEntry = level >= 0 && level < kOwnCostLevels && static_cast<std::size_t>(level) < costs.size();
    const double base = ownEntry ? costs[level] : costs.back();
    // World 1 pays the base cost, world 2 three times and world 3 five times as much.
    return base * (1 + 2 * (static_cast<double>(RefFactoryID()) - 1));
}

bool FactoryInfo::CheckSummonUpCoin() const { return Coins() >= SummonTimesUpCost(); }

bool FactoryInfo::CheckMergeHeroCoin() const { return Coins() >= MergeHeroCost(); }

// Balls of levels 2, 2, 5, 5 and 5 that may all merge give 5, because level 2 has only two.
int FactoryInfo::CheckMergeHeroNum() const {
    // Counted per level without allocating; levels beyond the array (only reachable with
    // unlimited levels) are counted by a scan of their own.
    constexpr int kCountedLevels = 64;
    // One extra element lets the level serve as the index; element 0 stays unused.
    std::array<int, kCountedLevels + 1> counts{};
    int lowestHigh = 0;
    for (const auto& hero : mHeroList) {
        if (!hero->CanMerge()) continue;
        const int level = hero->mLevel();
        if (level >= 1 && level <= kCountedLevels) {
            // A level above 64 is scanned only if it is lower than the best high level found so
            // far, since a higher one could not win.
            ++counts[level];
        } else if (level > kCountedLevels && (lowestHigh == 0 || level < lowestHigh)) {
            int same = 0;
            for (const auto& other : mHeroList)
                if (other->CanMerge() && other->mLevel() == level) ++same;
            if (same >= 3) lowestHigh = level;
        }
    }
    // Runs upward, so the first hit is the lowest level. Any hit here beats lowestHigh, which is
    // above 64 or 0.
    for (int level = 1; level <= kCountedLevels; ++level)
        if (counts[level] >= 3) return level;
    return lowestHigh;
}

// ---- Checks ----------------------------------------------------------------------------

CheckResult FactoryInfo::CanADUpLayout() const {
    if (!IsUnlock()) return CheckResult::BuildFail(CheckStatus::Fail_Locked);
    // The stored time starts at 0, so the wait also applies to the first 0.1 s of game time.
    if (engine::Time::time() - mUpLayoutTime < kUpLayoutWaitSecs) return CheckResult::BuildFail(CheckStatus::Fail_Wait);
    if (IsMaxLayoutLevel()) return CheckResult::BuildFail(CheckStatus::Fail_MAX);
    return CheckResult::DefaultSuccess();
}

CheckResult FactoryInfo::CanUpLayout() const {
    // The paid check adds only the price to the rules of the free form, so a rule added there
    // applies to both.
    CheckResult result = CanADUpLayout();
    if (!result.mSuccess) return result;
    if (Coins() < UpLayoutCost()) return CheckResult::BuildFail(CheckStatus::Fail_CoinNotEnough);
    return CheckResult::DefaultSuccess();
}

// Income has no upper level here; only the lock and the price limit it.
CheckResult FactoryInfo::CanIncomeUp() const {
    if (!IsUnlock()) return CheckResult::BuildFail(CheckStatus::Fail_Locked);
    if (Coins() < IncomeUpCost()) return CheckResult::BuildFail(CheckStatus::Fail_CoinNotEnough);
    return CheckResult::DefaultSuccess();
}

CheckResult FactoryInfo::CanADSummonUp() const {
    if (!IsUnlock()) return CheckResult::BuildFail(CheckStatus::Fail_Locked);
    // A missing layout row means 0 places, so the world then counts as full.
    if (mHeroNum() >= mHeroMaxNum()) return CheckResult::BuildFail(CheckStatus::Fail_MAX);
    return CheckResult::DefaultSuccess();
}

CheckResult FactoryInfo::CanSummonUp() const {
    CheckResult result = CanADSummonUp();
    if (!result.mSuccess) return result;
    if (Coins() < SummonTimesUpCost()) return CheckResult::BuildFail(CheckStatus::Fail_CoinNotEnough);
    return CheckResult::DefaultSuccess();
}

CheckResult FactoryInfo::CanMergeHero() const {
    if (!IsUnlock()) return CheckResult::BuildFail(CheckStatus::Fail_Locked);
    const int level = CheckMergeHeroNum();
    // Level 0 means that no three matching balls exist. This is tested before the price, so a lack
    // of balls is reported even when coins are short too.
    if (level == 0) return CheckResult::BuildFail(CheckStatus::Fail_InvalidCondition);
    if (Coins() < MergeHeroCost()) return CheckResult::BuildFail(CheckStatus::Fail_CoinNotEnough);
    return CheckResult::BuildSuccess(level);
}

// ---- Per-level flags and types ---------------------------------------------------------

Tansy::BoolCfgKey& FactoryInfo::HeroLevel2RewardKey(int level) {
    // The index operator inserts an empty entry for a new level, which is filled just below. The
    // map keeps the key object, so the returned reference stays valid when other levels are added.
    auto& key = mHeroLevel2Rewarded[level];
    if (!key)
        key = std::make_unique<Tansy::BoolCfgKey>(FactoryKeyNames::HeroLevelRewarded(RefFactoryID(), level), false);
    return *key;
}

Tansy::IntCfgKey& FactoryInfo::HeroLevel2TypeKey(int level) const {
    auto& key = mHeroLevel2Types[level];
    // The default 0 is the type of a level for which none was chosen.
    if (!key) key = std::make_unique<Tansy::IntCfgKey>(FactoryKeyNames::HeroLevelType(RefFactoryID(), level), 0);
    return *key;
}

HeroType FactoryInfo::GetHeroLevelType(int level) const {
    return static_cast<HeroType>(HeroLevel2TypeKey(level).Val());
}

void FactoryInfo::SetHeroLevelType(int level, HeroType heroType) {
    // Stored before the notification, because observers that read the type again must find the new
    // one.
    HeroLevel2TypeKey(level).SetVal(static_cast<int>(heroType));
    mTypeSubject.Notify();
}

std::string FactoryInfo::HeroLevel2Template(int level) const {
    return HeroLevelAndType2Template(level, GetHeroLevelType(level));
}

std::string FactoryInfo::HeroLevelAndType2Template(int level, HeroType heroType) const {
    const std::optional<RefHero> row = RefHero::GetByKeys(RefFactoryID(), level);
    std::string name;
    // Without a row for this world and level the name stays empty and the path ends at "Hero/".
    // Types other than Legend and Rare use the normal template.
    if (row) {
        if (heroType == HeroType::Legend) {
            name = row->Template_Legend();
        } else if (heroType == HeroType::Rare) {
            name = row->Template_Rare();
        } else {
            name = row->Template_Normal();
        }
    }
    return ModelSettings::Current().ProjectResPath("Hero/" + name);
}

} // namespace Gyrell
