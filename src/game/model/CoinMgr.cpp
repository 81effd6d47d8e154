/*
 * Forwards coin calls to one wallet, which mCoinBean picks afresh each time. Init must run first,
 * since it creates the global wallet that serves as the fallback.
 */
#include "game/model/CoinMgr.h"

#include "game/model/CoinBean.h"
#include "game/model/ICoin.h"

CoinMgr::CoinMgr() = default;
CoinMgr::~CoinMgr() = default;

void CoinMgr::Init() {
    mGlobalCoin = std::make_unique<CoinBean>("Global_Coin", 0);
    IsEnabled = true;
}

void CoinMgr::EnableFacCoin(ICoin& coin) {
    mSource = &coin;
    mRouteToSource = true;
}

CoinBean& CoinMgr::mCoinBean() const {
    if (mRouteToSource && mSource) {
        if (CoinBean* wallet = mSource->mCoinBean()) return *wallet;
    }
    return *mGlobalCoin;
}

double CoinMgr::mCoin() const { return mCoinBean().mCoin(); }

void CoinMgr::AddCoin(double val) { mCoinBean().AddCoin(val); }

void CoinMgr::LogicUpdate() { mCoinBean().LogicUpdate(); }

void CoinMgr::SetmGlobalCoinBean(std::unique_ptr<CoinBean> coinBean) {
    // A null argument is ignored, so the fallback wallet stays present once Init has run.
    if (coinBean) mGlobalCoin = std::move(coinBean);
}

void CoinMgr::ReplaceGlobalCoin(Tansy::DoubleCfgKey& coinCfg) { mGlobalCoin->ReplaceCoin(coinCfg); }
