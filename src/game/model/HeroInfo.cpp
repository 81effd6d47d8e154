/*
 * Keeps one ball's state in save-file keys and derives its coins per pass from them. The
 * constructor loads the keys and binds the price to a formula, which first runs when the price is
 * read; after that, changes in the observed sources refresh it. A level change goes through
 * SetmLevel, which keeps key, table row and price in step. When the world deletes the ball,
 * ClearData removes keys and ends the observing.
 */
#include "game/model/HeroInfo.h"

#include "engine/core/Log.h"
#include "framework/data/StateVal.h"
#include "framework/events/EventManager.h"
#include "framework/events/FactoryEvents.h"
#include "framework/persist/CfgKeys.h"
#include "framework/util/Util.h"
#include "game/model/CoinMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/ModelSettings.h"
#include "game/rewards/BufferMgr.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Gyrell {

namespace {

std::string HeroKey(int facID, int heroID, const char* field) {
    return fmt::format("Fac_{}_Hero_{}_{}", facID, heroID, field);
}

double TypeFactor(HeroType type) {
    switch (type) {
    case HeroType::Rare: return 1.5;
    case HeroType::Legend: return 2.5;
    // Normal, like any value not listed, falls through to the factor 1.
    case HeroType::Normal: break;
    }
    return 1;
}

} // namespace

HeroInfo::HeroInfo(FactoryInfo& factoryInfo, int heroID) : mFactory(&factoryInfo), mID(heroID) {
    const int facID = factoryInfo.RefFactoryID();
    // A null position key is what later tells mHeroPos and SetmHeroPos that the ID serves as the
    // place.
    if (!ModelSettings::Current().mUseOldMode) mKeyHeroPos = std::make_unique<Tansy::IntCfgKey>(HeroKey(facID, heroID, "Pos"), 0);
    mKeyHeroLV = std::make_unique<Tansy::IntCfgKey>(HeroKey(facID, heroID, "lv"), 1);
    mKeyIsSpecialHero = std::make_unique<Tansy::BoolCfgKey>(HeroKey(facID, heroID, "IsSpecial"), false);
    mKeySpecialPrice = std::make_unique<Tansy::DoubleCfgKey>(HeroKey(facID, heroID, "SpecialPrice"), 0);
    mKeyCreatedSecs = std::make_unique<Tansy::DoubleCfgKey>(HeroKey(facID, heroID, "CreatedSecs"), 0);
    // Needs the level key created above, since the row follows the stored level.
    mRow = RefHero::GetByKeys(facID, mKeyHeroLV->Val());
    mUnitPrice = std::make_unique<Tansy::StateVal<double>>();
    // Both lambdas hold this object's address, so the ball must not move in memory; the world
    // keeps it behind a pointer.
    mUnitPrice->BindExpr([this] { return ComputeUnitPrice(); }).BindInted([this] { ObservePriceSources(); });
}

// Defined here because the header only forward-declares the key and StateVal types, and their
// unique_ptrs need the full types to delete them.
HeroInfo::~HeroInfo() = default;

void HeroInfo::ObservePriceSources() {
    // These are the inputs of ComputeUnitPrice that change outside the ball. Its own level is not
    // among them, which is why SetmLevel recomputes by hand.
    mUnitPrice->Observe(mFactory->mKeyIncomeLV().OnChange0);
    if (BufferMgr::HasInstance()) mUnitPrice->Observe(BufferMgr::Instance()->mProfitSubject);
    mUnitPrice->Observe(mFactory->mHeroLevel2TypeSubject());
}

int HeroInfo::mLevel() const { return mKeyHeroLV->Val(); }

void HeroInfo::SetmLevel(int level) {
    mKeyHeroLV->SetVal(level);
    mRow = RefHero::GetByKeys(mFactory->RefFactoryID(), level);
    // Before its first read the price is computed (and starts observing) on that read.
    if (mUnitPrice->IsInited()) mUnitPrice->ReCompute();
}

HeroType HeroInfo::mHeroType() const { return mFactory->GetHeroLevelType(mLevel()); }

bool HeroInfo::mIsSpecialHero() const { return mKeyIsSpecialHero->Val(); }
void HeroInfo::SetmIsSpecialHero(bool special) { mKeyIsSpecialHero->SetVal(special); }
double HeroInfo::mSpecialPrice() const { return mKeySpecialPrice->Val(); }
void HeroInfo::SetmSpecialPrice(double price) { mKeySpecialPrice->SetVal(price); }
double HeroInfo::mCreatedSecs() const { return mKeyCreatedSecs->Val(); }
void HeroInfo::SetmCreatedSecs(double secs) { mKeyCreatedSecs->SetVal(secs); }

bool HeroInfo::mIsExpired() const {
    // The comparison is strict: a ball created at second 1000 has 0 seconds left at 1060 but
    // counts as expired only after that.
    return mKeyCreatedSecs->Val() + kSpecialMaxSecs < static_cast<double>(Util::CurrentSeconds());
}

float HeroInfo::mSpecialLeftSecs() const {
    const double left = mKeyCreatedSecs->Val() + kSpecialMaxSecs - static_cast<double>(Util::CurrentSeconds());
    return static_cast<float>(std::max(0.0, left));
}

int HeroInfo::mHeroPos() const { return mKeyHeroPos ? mKeyHeroPos->Val() : mID; }

void HeroInfo::SetmHeroPos(int pos) {
    if (mKeyHeroPos) mKeyHeroPos->SetVal(pos);
}

int HeroInfo::mHeroOrder() const { return mFactory->OrderOfHero(mID); }

bool HeroInfo::CanMerge() const {
    // A ball at the highest summonable level is refused, as merging would create one above it.
    return mCanMerge && mLevel() < mFactory->MaxSummonHeroLevel() && !mIsSpecialHero();
}

double HeroInfo::UnitPrice() { return mIsSpecialHero() ? mKeySpecialPrice->Val() : mUnitPrice->Val(); }

double HeroInfo::UnitPriceExpr(int facID, int level) {
    const std::vector<double>& prices = ModelSettings::Current().mBaseHeroPrice;
    if (level < 1 || prices.empty()) return 0;
    const std::size_t index = static_cast<std::size_t>(level - 1);
    double base = 0;
    if (index < prices.size()) {
        base = prices[index];
    } else {
        // Past the table the last price grows by a power. With three prices ending in 10, level 5
        // has index 4 and exponent 2: 10 × 3.5² = 122.5.
        base = prices.back() * std::pow(kPriceGrowthBeyondTable, static_cast<double>(index - (prices.size() - 1)));
    }
    // World 1 gets the base price unchanged, world 2 gets 1.5 times and world 3 twice as much.
    return base * 0.5 * (static_cast<double>(facID) + 1);
}

double HeroInfo::ComputeUnitPrice() const {
    // Without a buff manager the profit factor is neutral.
    const float profit = BufferMgr::HasInstance() ? BufferMgr::Instance()->QueryProfitMulti() : 1.0f;
    return UnitPriceExpr(mFactory->RefFactoryID(), mLevel()) * TypeFactor(mHeroType()) * mFactory->IncomeMul() *
           static_cast<double>(profit);
}

std::string HeroInfo::TemplatePath() const {
    if (mIsSpecialHero()) return ModelSettings::Current().ProjectResPath("Hero/SpecialHero");
    return mFactory->HeroLevel2Template(mLevel());
}

double HeroInfo::TriggerAddCoin() {
    // Read once, so the credited and the returned amount agree; the price is returned even when
    // there is no coin manager to credit.
    const double price = UnitPrice();
    if (CoinMgr::HasInstance()) CoinMgr::Instance()->AddCoin(price);
    return price;
}

void HeroInfo::TryUpgradeHero(int minLV) {
    if (mLevel() >= minLV) return;
    // The level is stored before the event, so the scene rebuilds the ball from the new one.
    SetmLevel(minLV);
    engine::Log::Info(fmt::format("UpgradeHero {}", mID));
    Tansy::EventManager::Broadcast(LGEventReloadHero(mFactory->RefFactoryID(), mID, true));
}

void HeroInfo::ClearData() {
    mKeyHeroLV->ClearData();
    mKeyIsSpecialHero->ClearData();
    mKeySpecialPrice->ClearData();
    mKeyCreatedSecs->ClearData();
    // The keys go first, then the price stops observing, so later changes in the world no longer
    // reach this ball.
    Dispose();
}

void HeroInfo::Dispose() {
    engine::Log::Info(fmt::format("Dispose HeroInfo {}", mID));
    mUnitPrice->Dispose();
}

} // namespace Gyrell
