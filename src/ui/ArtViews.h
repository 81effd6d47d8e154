#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
struct Sprite;
class Text;
class Transform;
} // namespace engine

// The control records of the windows: plain lists of references to a template's controls,
// set by the template that builds them. Every reference is borrowed from the window's own
// object tree; one marked optional may be null. A window takes its record from its object on
// creation, so the view (what exists, where it sits) stays the template's business and the
// window only drives it.
namespace SXArt {

// A price-or-free upgrade button: the price, and the "free" badge shown instead of paying.
struct FreeBtnArtView {
    engine::GameObject* root = nullptr;   // the whole button view
    engine::Button* btnMain = nullptr;
    engine::Text* txtSubDesc = nullptr;   // optional
    engine::Text* txtCost = nullptr;      // optional
    engine::GameObject* goADInfo = nullptr;
    engine::Text* txtAdDesc = nullptr;    // optional
};

// A timed button with its time left.
struct TimeBtnArtView {
    engine::GameObject* root = nullptr;
    engine::Button* btnMain = nullptr;
    engine::Text* txtLeftTime = nullptr;
};

// A status bar: a filled image and the time left.
struct TimeProgressArtView {
    engine::GameObject* root = nullptr;
    engine::Image* imgProgress = nullptr;
    engine::Text* txtLeftTime = nullptr;
};

// The main window: upgrades, boosts, flying-reward side buttons, worlds, settings, ball list.
class MergeMainArtWin : public engine::Component {
public:
    TimeProgressArtView mSpeedTopBuffView, mProfitTopBuffView, mSpecialTopBuffView;
    engine::Button* btnSttings = nullptr;
    TimeBtnArtView btnCoins, btnBoost, btnAddHero, btnProfit;
    engine::Transform* mContainerOfHeroModel = nullptr;
    TimeBtnArtView btnSpecialHero;
    engine::Transform* mContainerOfSpecialHeroModel = nullptr;
    engine::RectTransform* rectBottom = nullptr;
    engine::Button* btnBalls = nullptr;
    engine::Button* btnPre = nullptr;
    engine::Button* btnNext = nullptr;
    engine::GameObject* NextRedPoint = nullptr;
    engine::Button* mBtnUnlock = nullptr;
    engine::Text* mTxtUnlockCost = nullptr;
    FreeBtnArtView mFreeIncome, mFreeLayout, mFreeRunner, mFreeMerge;
    // Carried by the template; nothing reads them.
    engine::Text* txtIncomePerSec = nullptr;
    engine::Button* btnRefresh = nullptr;
    engine::GameObject* mGuide = nullptr;
};

// The coin and diamond counters.
class CoinArtWin : public engine::Component {
public:
    engine::GameObject* mGoCoin = nullptr;
    engine::Image* mImgCoin = nullptr;
    engine::Text* mTxtCoin = nullptr;
    engine::GameObject* mGoDiamond = nullptr;
    engine::Image* mImgDiamond = nullptr;
    engine::Text* mTxtDiamond = nullptr;
};

// The short message over the game.
class MsgTipArtWin : public engine::Component {
public:
    engine::Text* txtTitle = nullptr;
    engine::Button* btnClose = nullptr;
};

// Sound, music, vibration and language; each control may be missing from a template.
class SettingsArtWin : public engine::Component {
public:
    engine::Button* mBtnClose = nullptr;
    engine::Button* mBtnSound = nullptr;
    engine::GameObject* mImgSoundOn = nullptr;
    engine::GameObject* mImgSoundOff = nullptr;
    engine::Button* mBtnMusic = nullptr;
    engine::GameObject* mImgMusicOn = nullptr;
    engine::GameObject* mImgMusicOff = nullptr;
    engine::Button* mBtnVibration = nullptr;
    engine::GameObject* mImgVibrationOn = nullptr;
    engine::GameObject* mImgVibrationOff = nullptr;
    engine::Button* mBtnLanguage = nullptr;
    engine::Text* mTxtLanguage = nullptr;
};

// One button per language under mBtnContainer, each with a text child.
class LanguagesArtWin : public engine::Component {
public:
    engine::Button* mBtnClose = nullptr;
    engine::Transform* mBtnContainer = nullptr;
};

// The locked world's price and its enter button.
class NewWorldArtWin : public engine::Component {
public:
    engine::Button* mBtnEnter = nullptr;
    engine::Text* mTextCost = nullptr;
};

// The offline earnings offer.
class OfflineArtWin : public engine::Component {
public:
    engine::Button* btnClose = nullptr;
    engine::Text* txtCount = nullptr;
    engine::Button* btnAD = nullptr;
    engine::Button* btnDiamond = nullptr;
    engine::Text* txtCost = nullptr;
    int diamondCost = 50;
};

// "Do you like this game?"
class RateArtWin : public engine::Component {
public:
    engine::Button* btnYes = nullptr;
    engine::Button* btnNo = nullptr;
};

// The flyer: the moving part, the button on it, one picture per reward kind (named like the
// kind) and the two places where a ball reward's model stands.
class FlyWrapperArtWin : public engine::Component {
public:
    engine::Transform* mFlyRewardTrans = nullptr;
    engine::Button* btnReward = nullptr;
    engine::Transform* rewardModelContainer = nullptr;
    engine::Transform* addHeroContainer = nullptr;
    engine::Transform* specialHeroContainer = nullptr;
};

// The offer of a flying reward: its panel (scaled in as the window opens), the title, the
// kind's icon or, for a ball, the ball turning in its place, the description or the amount,
// claim and close; per kind a picture and default texts.
class FlyRewardArtWin : public engine::Component {
public:
    engine::Transform* bg = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Transform* mContainerOfHeroModel = nullptr;  // optional: balls show as their icon then
    engine::Text* txtDesc = nullptr;
    engine::Text* txtReward = nullptr;
    engine::Button* btnSumit = nullptr;
    const engine::Sprite* Sprite_FLY_Coin = nullptr;
    const engine::Sprite* Sprite_FLY_AutoCollect = nullptr;
    const engine::Sprite* Sprite_FLY_Boost = nullptr;
    const engine::Sprite* Sprite_FLY_AddRunner = nullptr;
    const engine::Sprite* Sprite_FLY_profit = nullptr;
    const engine::Sprite* Sprite_FLY_SpecialHero = nullptr;
    std::string CoinTitle = "Free Cash";
    std::string AutoCollectTitle = "Auto Collect";
    std::string AutoCollectDesc = "Auto Collect";
    std::string BoostTitle = "Boost";
    std::string BoostDesc = "SPEED UP FOR {0} SEC!";
    std::string AddRunnerTitle = "ADD";
    std::string AddRunnerDesc = "Add {0} Level Animal";
    std::string ProfitTitle = "Profit";
    std::string ProfitDesc = "PROFIT X2 For {0} SEC!";
    std::string SpecialHeroTitle = "Specail Ball";
    std::string SpecialHeroDesc = "Add Special Ball!";
};

// A place where a ball model turns over the interface: its button, the container the model
// sits under (the one that turns), optional highlight objects, and the turn: from mStartAngleY
// to mEndAngleY degrees about the vertical in mRotateTime seconds.
struct ModelShowArtView {
    engine::Button* mMainBtn = nullptr;
    engine::Transform* mModelRotateContainer = nullptr;
    engine::GameObject* mSelectedEffect = nullptr;     // optional
    engine::GameObject* mFinalSelectEffect = nullptr;  // optional
    bool mIsRotate = true;
    float mStartAngleY = 0;
    float mEndAngleY = 360;
    float mRotateTime = 5;
};

// The new ball level: its turning model, what one pass earns, one more for free, OK.
class NewFloorArtWin : public engine::Component {
public:
    ModelShowArtView mModelShowView;  // where the level's ball is shown, turning
    engine::Text* mPrice = nullptr;
    engine::Button* btnMore = nullptr;
    engine::Button* btnOK = nullptr;
};

// One level of the ball list.
struct BallsInfoItemArtView {
    engine::GameObject* root = nullptr;
    engine::Text* mCountTxt = nullptr;
    engine::Text* mPriceTxt = nullptr;
    engine::GameObject* mLock = nullptr;
    engine::GameObject* mUnlock = nullptr;  // shown for a level reached; holds its ball model
    engine::Transform* mModelContainer = nullptr;  // where the ball model sits below mUnlock
    engine::Button* mBtnReward = nullptr;
    engine::GameObject* mAD = nullptr;
};

// The ball list: a template row copied once per level.
class BallsInfoArtWin : public engine::Component {
public:
    engine::Button* mCloseBtn = nullptr;
    engine::GameObject* mItem = nullptr;
    // Makes the copy for list position `index` (0 first) beside the template row.
    BallsInfoItemArtView (*mCopyItem)(engine::GameObject& parent, int index) = nullptr;
};

// The ball-type lottery.
class HeroSelectArtWin : public engine::Component {
public:
    engine::Button* bntAD = nullptr;
    engine::Button* btnOK = nullptr;
    std::vector<ModelShowArtView> mModelShowViews;
    int mDefaultIndex = 0;
    int RANGE = 3;
    float RANDOM_TIME = 2;
    float mBaseRandomInterval = 0.04f;
    float mAccel = 0.1f;
};

} // namespace SXArt
