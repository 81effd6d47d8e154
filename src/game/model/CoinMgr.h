#pragma once

#include "framework/singleton/LogicSingleton.h"

#include <memory>

class CoinBean;
class ICoin;
namespace Tansy {
class DoubleCfgKey;
}

// Routes every coin operation to the wallet in force: the global wallet ("Global_Coin") until
// a coin source is attached, then the source's current wallet, asked anew on every call so
// that a change of the current world takes effect at once.
class CoinMgr : public LogicSingleton<CoinMgr> {
public:
    // True once a coin manager has run Init.
    static inline bool IsEnabled = false;

    CoinMgr();
    ~CoinMgr() override;

    void Init() override;

    // Routes all operations to `coin` from now on. Borrowed: the source outlives the manager.
    void EnableFacCoin(ICoin& coin);

    // The attached source's wallet while routing is on (the global one when the source has
    // none right now), else the global wallet.
    CoinBean& mCoinBean() const;
    double mCoin() const;
    // Positive earns, negative spends; callers check the balance before spending.
    void AddCoin(double val);
    // Once per frame: the wallet's throttled change notice.
    void LogicUpdate();

    CoinBean& mGlobalCoinBean() const { return *mGlobalCoin; }
    void SetmGlobalCoinBean(std::unique_ptr<CoinBean> coinBean);
    // Uses `coinCfg` (borrowed) as the global wallet's balance key.
    void ReplaceGlobalCoin(Tansy::DoubleCfgKey& coinCfg);

    ICoin* mICoin() const { return mSource; }
    bool mEnableFacCoin() const { return mRouteToSource; }

private:
    std::unique_ptr<CoinBean> mGlobalCoin;
    ICoin* mSource = nullptr;
    bool mRouteToSource = false;
};
