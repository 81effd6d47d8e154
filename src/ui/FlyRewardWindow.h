#pragma once

#include "game/rewards/CommonAdType.h"
#include "game/rewards/FlyRewardType.h"
#include "ui/BaseWindow.h"

#include <string>

namespace engine {
class GameObject;
}
namespace SXArt {
class FlyRewardArtWin;
}

// The offer of a flying reward: what the kind gives, claimed through its reward action. The
// coin amount is drawn anew at every opening. Closing without claiming leaves the kind's side
// button on the main window for a while.
class FlyRewardWindow : public BaseWindowWrapper<FlyRewardWindow> {
public:
    // Fills the texts for `_type` and opens the window.
    void OpenWindow(FlyRewardType _type);
    // Claims the kind's reward action and grants it, then closes; the side button goes.
    void OnClickSumit();
    // Closes without claiming; the side button of the kind appears.
    void OnClickClose();

    FlyRewardType curRewardType = FlyRewardType::Coin;
    // Coins for Coin; the special ball's earning per checkpoint for SpecialHero.
    double reward = 0;
    // Coin icons the claim sends to the coin counter.
    static constexpr int kCoinFlyCount = 20;

    const std::string& txtTitle() const { return mTxtTitle; }
    const std::string& txtDesc() const { return mTxtDesc; }
    const std::string& txtReward() const { return mTxtReward; }
    // Which of the two texts is shown: the amount for Coin, the description otherwise.
    bool txtRewardShown() const { return mTxtRewardShown; }
    bool txtDescShown() const { return !mTxtRewardShown; }
    // The icon sprite's name, Sprite_FLY_ + the kind's art name.
    const std::string& imgIconName() const { return mImgIconName; }

    // The reward action of a kind (92 … 97).
    static CommonAdType RewardAction(FlyRewardType type);
    // The coin offer: the base income per second times a draw in
    // [FlyCashRewardMinSeconds, FlyCashRewardMaxSeconds].
    static double DrawCoinReward();

    // The ball turning in the window for AddHero and SpecialHero; null otherwise.
    engine::GameObject* mHeroModel() const { return mHeroModelOfAdBtn; }

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;

private:
    void Grant();
    void RecycleModel();
    // Puts the texts, the icon and, for a ball, its turning model on the view.
    void ShowOnView();
    void ShowModel(const std::string& templatePath);

    SXArt::FlyRewardArtWin* mArt = nullptr;  // null on a template without a view

    std::string mTxtTitle;
    std::string mTxtDesc;
    std::string mTxtReward;
    std::string mImgIconName;
    bool mTxtRewardShown = false;
    engine::GameObject* mHeroModelOfAdBtn = nullptr;
};
