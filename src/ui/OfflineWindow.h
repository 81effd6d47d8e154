#pragma once

#include "ui/BaseWindow.h"

#include <cstdint>
#include <string>

namespace SXArt {
class OfflineArtWin;
}

// The offer after a long absence: the capped absence's full base income, collected twice as a
// claimed reward or three times for diamonds. Closing forfeits it.
class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
public:
    // Coins shown: the base income of `offlineTime` seconds. Does not open for a reward of
    // zero or less.
    void OpenWindow(std::int64_t offlineTime);

    void OnClickClose();
    // Claims the offline reward action (not capped per day) and collects 2×.
    void OnClickAD();
    // With diamonds enough, spends diamondCost and collects 3×; otherwise a tip, and the
    // window stays open.
    void OnClickDiamond();

    // The base payout shown.
    double reward = 0;
    int diamondCost = 50;
    // Coin icons the collect flight sends to the coin counter.
    static constexpr int kCoinFlyCount = 20;
    static constexpr const char* kNotEnoughDiamondsTip = "Not much diamonds";

    const std::string& txtCount() const { return mTxtCount; }
    const std::string& txtCost() const { return mTxtCost; }
    // The diamond option is offered only when diamonds are enabled.
    bool btnDiamondShown() const { return mBtnDiamondShown; }

protected:
    void InitCtrl() override;

private:
    void Collect(int mul);

    SXArt::OfflineArtWin* mOfflineArtWin = nullptr;  // null on a template without a view
    std::string mTxtCount;
    std::string mTxtCost;
    bool mBtnDiamondShown = false;
};
