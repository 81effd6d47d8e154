/*
 * Stores a wallet's two amounts and reports each change in two steps. AddCoin and ForceSetCoin
 * write their keys first and then broadcast the exact amounts, which also sets a flag. LogicUpdate
 * later turns that flag into the throttled notice.
 */
#include "game/model/CoinBean.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "framework/persist/CfgKeys.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// No play makes money NaN or infinite, and such a value would poison every sum it enters: a
// damaged save entry, read as nothing.
void MendNonFiniteMoney(Tansy::DoubleCfgKey& key) {
    if (std::isfinite(key.Val())) return;
    engine::Log::Warning(
        fmt::format("The save entry \"{}\" holds {}, which no play can produce; 0 is used.", key.Key(), key.Val()));
    key.SetVal(0);
}

} // namespace

// mBalanceKey copies the pointer held by mOwnBalanceKey, so that member must stay declared before
// it: members are initialised in declaration order.
CoinBean::CoinBean(const std::string& coinKey, double defaultVal)
    : mOwnBalanceKey(std::make_unique<Tansy::DoubleCfgKey>(coinKey, defaultVal)),
      mBalanceKey(mOwnBalanceKey.get()),
      mTotalKey(std::make_unique<Tansy::DoubleCfgKey>(coinKey + "_Total", defaultVal)) {
    MendNonFiniteMoney(*mOwnBalanceKey);
    MendNonFiniteMoney(*mTotalKey);
}

CoinBean::~CoinBean() = default;

double CoinBean::mCoin() const { return mBalanceKey->Val(); }
double CoinBean::mTotalCoin() const { return mTotalKey->Val(); }

void CoinBean::AddCoin(double val) {
    const double old = mBalanceKey->Val();
    mBalanceKey->SetVal(old + val);
    // Spending leaves the total alone: from balance 100 and total 100, AddCoin(-30) gives 70 and
    // 100.
    if (val > 0) mTotalKey->SetVal(mTotalKey->Val() + val);
    BroadcastChange(old + val, old, val);
}

void CoinBean::ForceSetCoin(double val) {
    const double old = mBalanceKey->Val();
    mBalanceKey->SetVal(val);
    mTotalKey->SetVal(val);
    BroadcastChange(val, old, val - old);
}

void CoinBean::ReplaceCoin(Tansy::DoubleCfgKey& coin) { mBalanceKey = &coin; }

void CoinBean::LogicUpdate() {
    mPassTime += engine::Time::deltaTime();
    // The timer restarts from 0 and drops the excess: with frames of 0.15 s it fires at 0.30 s.
    if (mPassTime > CoinChangeBroastInterval) {
        if (mChanged) Tansy::EventManager::Broadcast(mLGCoinOptChange);
        mPassTime = 0;
        mChanged = false;
    }
}

void CoinBean::BroadcastChange(double newVal, double oldVal, double changeVal) {
    mChanged = true;
    // The event object is overwritten by the next change, so a listener that needs the amounts
    // later must copy them.
    mLGCoinChange.mNewVal = newVal;
    mLGCoinChange.mOldVal = oldVal;
    mLGCoinChange.mChangeVal = changeVal;
    Tansy::EventManager::Broadcast(mLGCoinChange);
}
