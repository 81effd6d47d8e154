#pragma once

#include "game/rewards/FlyRewardType.h"

#include <string>

// The side button of one flying-reward kind: offered on the main window for MaxAdBtnSecs
// seconds of frame time after the player closed the reward window without claiming.
class FlyBtnLogic {
public:
    explicit FlyBtnLogic(FlyRewardType flyRewardType);

    FlyRewardType mFlyRewardType() const { return mType; }
    bool IsShowFlyBtn() const { return mIsShow; }

    // Shows the button with its full lifetime; a button already shown keeps its running one.
    void OpenFlyBtn();
    // Hides the button and announces it, also when it was not shown.
    void CloseFlyBtn();
    // Once per frame: ages a shown button and closes it when its lifetime is used up, or for
    // AddHero as soon as no ball may be added any more.
    void UpdateFlyBtn();

    // Seconds left while shown, else 0.
    float mFlyBtnLeftTime() const;
    // The remaining time as the main window shows it.
    std::string mLeftTimeStr() const;

    float mFlyBtnPassTime = 0;  // frame seconds since the button was shown

private:
    FlyRewardType mType;
    bool mIsShow = false;
};
