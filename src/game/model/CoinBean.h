#pragma once

#include "framework/events/CurrencyEvents.h"

#include <memory>
#include <string>

namespace Tansy {
class DoubleCfgKey;
}

// One wallet: a persisted balance and a persisted lifetime total (the sum of everything ever
// earned). Every change is broadcast at once as LGCoinChange; at most once per
// CoinChangeBroastInterval seconds of game time an LGCoinOptChange tells interface elements
// that something changed. Both events are reused objects, so an earning allocates nothing.
class CoinBean {
public:
    // Seconds between two LGCoinOptChange broadcasts at most.
    static constexpr float CoinChangeBroastInterval = 0.2f;

    // Balance key `coinKey`, total key `coinKey` + "_Total"; both start at `defaultVal`.
    CoinBean(const std::string& coinKey, double defaultVal);
    ~CoinBean();
    CoinBean(const CoinBean&) = delete;
    CoinBean& operator=(const CoinBean&) = delete;

    double mCoin() const;
    double mTotalCoin() const;

    // Adds `val` (negative spends; callers check the balance first). Only positive amounts
    // raise the lifetime total.
    void AddCoin(double val);
    // Sets balance and lifetime total both to `val`.
    void ForceSetCoin(double val);
    // Uses `coin` as the balance key from now on; the total key stays. The key is borrowed and
    // must outlive this wallet (or be replaced again first).
    void ReplaceCoin(Tansy::DoubleCfgKey& coin);
    // Once per frame: the throttled LGCoinOptChange.
    void LogicUpdate();

    Tansy::DoubleCfgKey& mKeyCoin() { return *mBalanceKey; }
    Tansy::DoubleCfgKey& mKeyTotalCoin() { return *mTotalKey; }
    bool mHasCoinChange() const { return mChanged; }
    float mCoinChangePassTime() const { return mPassTime; }

private:
    void BroadcastChange(double newVal, double oldVal, double changeVal);

    std::unique_ptr<Tansy::DoubleCfgKey> mOwnBalanceKey;
    Tansy::DoubleCfgKey* mBalanceKey;  // mOwnBalanceKey, or the key given to ReplaceCoin
    std::unique_ptr<Tansy::DoubleCfgKey> mTotalKey;
    float mPassTime = 0;
    bool mChanged = false;
    LGCoinChange mLGCoinChange{0, 0, 0};
    LGCoinOptChange mLGCoinOptChange;
};
