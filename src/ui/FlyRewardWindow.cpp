/*
 * Offers one reward of a given kind and hands it out when claimed. OpenWindow fixes the kind, the
 * texts and any amount, ShowOnView puts them on the view, and the base class then runs the
 * opening. From there the player either claims, which grants the reward in a callback and closes,
 * or declines, which closes and brings up the side button. curRewardType and reward carry the
 * offer from opening to grant, and the shown ball is borrowed through ShowcaseModel and must be
 * returned.
 */
#include "ui/FlyRewardWindow.h"

#include "ui/FrameworkUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/events/CurrencyEvents.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "framework/util/Format.h"
#include "game/model/CoinMgr.h"
#include "game/model/CurrencyType.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/FactoryMgr.h"
#include "game/model/ModelSettings.h"
#include "game/rewards/BufferMgr.h"
#include "game/rewards/FlyMgr.h"
#include "ui/ArtViews.h"
#include "ui/ScriptLocalization.h"
#include "ui/ShowcaseModel.h"

namespace {
// A ball reward turns once every five seconds and grows in over 0.3 s; so does the panel.
constexpr float kModelTurnSecs = 5;
constexpr float kPopSecs = 0.3f;
} // namespace

void FlyRewardWindow::InitCtrl() {
    mArt = gameObject().GetComponent<SXArt::FlyRewardArtWin>();
    // Without a view no buttons are wired; the other methods test mArt or its parts, so the offer
    // can still be filled in.
    if (!mArt) return;
    if (mArt->btnSumit) mArt->btnSumit->onClick().AddListener([this] { OnClickSumit(); });
    if (mArt->btnClose) mArt->btnClose->onClick().AddListener([this] { OnClickClose(); });
}

CommonAdType FlyRewardWindow::RewardAction(FlyRewardType type) {
    switch (type) {
    case FlyRewardType::AddHero: return CommonAdType::CommonAD_Fly_AddHero;
    case FlyRewardType::AutoCollect: return CommonAdType::CommonAD_Fly_AutoCollect;
    case FlyRewardType::Boost: return CommonAdType::CommonAD_Fly_Boost;
    case FlyRewardType::Coin: return CommonAdType::CommonAD_Fly_Coin;
    case FlyRewardType::Profit: return CommonAdType::CommonAD_Fly_Profit;
    case FlyRewardType::SpecialHero: return CommonAdType::CommonAD_Fly_Special;
    }
    // Reached only by a value that matches none of the cases; it is treated as Coin.
    return CommonAdType::CommonAD_Fly_Coin;
}

double FlyRewardWindow::DrawCoinReward() {
    const DataMgr* data = DataMgr::Instance();
    const float seconds = engine::Random::Range(data->FlyCashRewardMinSeconds, data->FlyCashRewardMaxSeconds);
    // With a base income of 50 per second and a draw of 120 seconds, the offer is 6000 coins.
    return FactoryMgr::Instance().IncomeBasePerSec() * static_cast<double>(seconds);
}

void FlyRewardWindow::OpenWindow(FlyRewardType _type) {
    curRewardType = _type;
    mTxtRewardShown = _type == FlyRewardType::Coin;
    // Not every kind sets both texts, so the ones left by the previous offer are emptied first.
    mTxtDesc.clear();
    mTxtReward.clear();
    // Without a buff manager the two timed kinds below show a duration of 0.
    const BufferMgr* buffs = BufferMgr::HasInstance() ? BufferMgr::Instance() : nullptr;
    switch (_type) {
    case FlyRewardType::AddHero:
        mTxtTitle = ScriptLocalization::Add();
        mTxtDesc = Format(ScriptLocalization::Add_0_Level_Ball(), FactoryMgr::Instance().CurMaxHeroLevel());
        mImgIconName = "Sprite_FLY_AddRunner";
        break;
    case FlyRewardType::AutoCollect:
        mTxtTitle = ScriptLocalization::Auto_Collect();
        mTxtDesc = Format(ScriptLocalization::Auto_Collect_For_0_Secs(), buffs ? buffs->mRealMaxAutoCollectTime : 0.0f);
        mImgIconName = "Sprite_FLY_AutoCollect";
        break;
    case FlyRewardType::Boost:
        mTxtTitle = ScriptLocalization::Boost();
        mTxtDesc = Format(ScriptLocalization::SPEED_UP_FOR_0_SEC(), buffs ? buffs->mRealMaxBoostTime : 0.0f);
        mImgIconName = "Sprite_FLY_Boost";
        break;
    case FlyRewardType::Coin:
        mTxtTitle = ScriptLocalization::Free_Cash();
        // Drawn once and stored, so the amount shown is the amount Grant pays. A second draw at
        // the claim would give a different sum.
        reward = DrawCoinReward();
        mTxtReward = FrameworkUtil::ShortStr(reward);
        mImgIconName = "Sprite_FLY_Coin";
        break;
    case FlyRewardType::Profit:
        mTxtTitle = ScriptLocalization::PROFIT();
        mTxtDesc = Format(ScriptLocalization::PROFIT_X2_For_0_SEC(), DataMgr::Instance()->MaxProfitSecs);
        mImgIconName = "Sprite_FLY_profit";
        break;
    case FlyRewardType::SpecialHero: {
        mTxtTitle = ScriptLocalization::SpecialHeroTitle();
        mTxtDesc = ScriptLocalization::SpecialHeroDesc();
        const Gyrell::FactoryDataMgr* roster =
            Gyrell::FactoryDataMgr::HasInstance() ? Gyrell::FactoryDataMgr::Instance() : nullptr;
        const Gyrell::FactoryInfo* world = roster ? roster->CurFactoryInfo() : nullptr;
        // A world whose TotalUnitPrice() is 150 gives 300; with no current world the figure is 0.
        // mTxtReward is filled from it, but the view shows the description for this kind.
        reward = world ? 2 * world->TotalUnitPrice() : 0;
        mTxtReward = "+" + FrameworkUtil::ShortStr(reward);
        mImgIconName = "Sprite_FLY_SpecialHero";
        break;
    }
    }
    ShowOnView();
    // A window that is already open just has its contents replaced; OnPreOpen and OnOpen do not
    // run again.
    if (!hasOpen) BaseWindowWrapper<FlyRewardWindow>::OpenWindow();
}

void FlyRewardWindow::ShowOnView() {
    if (!mArt) return;
    SXArt::FlyRewardArtWin& art = *mArt;
    // Start from the plain icon layout, because an earlier ball offer may have left the container
    // shown and the icon hidden. ShowModel reverses this for the two ball kinds, so it has to come
    // last.
    if (art.mContainerOfHeroModel) art.mContainerOfHeroModel->gameObject().SetActive(false);
    if (art.imgIcon) art.imgIcon->gameObject().SetActive(true);
    if (art.txtTitle) art.txtTitle->SetText(mTxtTitle);
    if (art.txtReward) {
        art.txtReward->gameObject().SetActive(mTxtRewardShown);
        art.txtReward->SetText(mTxtReward);
    }
    if (art.txtDesc) {
        art.txtDesc->gameObject().SetActive(!mTxtRewardShown);
        art.txtDesc->SetText(mTxtDesc);
    }
    const engine::Sprite* icon = nullptr;
    switch (curRewardType) {
    case FlyRewardType::AddHero: icon = art.Sprite_FLY_AddRunner; break;
    case FlyRewardType::AutoCollect: icon = art.Sprite_FLY_AutoCollect; break;
    case FlyRewardType::Boost: icon = art.Sprite_FLY_Boost; break;
    case FlyRewardType::Coin: icon = art.Sprite_FLY_Coin; break;
    case FlyRewardType::Profit: icon = art.Sprite_FLY_profit; break;
    case FlyRewardType::SpecialHero: icon = art.Sprite_FLY_SpecialHero; break;
    }
    // Without a sprite for the kind, the image keeps the one it has.
    if (art.imgIcon && icon) art.imgIcon->SetSprite(icon);
    if (curRewardType == FlyRewardType::AddHero) ShowModel(FactoryMgr::Instance().CurMaxHeroShowTemplate());
    else if (curRewardType == FlyRewardType::SpecialHero)
        ShowModel(Gyrell::ModelSettings::Current().ProjectResPath("Hero/SpecialHero"));
}

void FlyRewardWindow::ShowModel(const std::string& templatePath) {
    engine::Transform* container = mArt->mContainerOfHeroModel;
    if (!container) return;
    container->gameObject().SetActive(true);
    if (mArt->imgIcon) mArt->imgIcon->gameObject().SetActive(false);
    // The previous ball goes back before the pointer is overwritten, or nothing would be left to
    // return it by. This matters when a new offer replaces one in an open window.
    RecycleModel();
    mHeroModelOfAdBtn = ShowcaseModel::Take(templatePath, *container);
    // One full turn every five seconds, each loop going on from where the last ended.
    engine::TweenManager::Instance().Kill(container);
    // Turning starts from zero, so the first loop runs from 0 to 360 degrees and the next from 360
    // to 720.
    container->SetLocalEulerAngles(glm::vec3(0));
    // A loop count of -1 never ends by itself; RecycleModel or the next ShowModel stops it by
    // killing the container's tweens.
    engine::DOLocalRotate(*container, {0, 360, 0}, kModelTurnSecs, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
    // The container has already been set turning, even when no ball could be taken.
    if (!mHeroModelOfAdBtn) return;
    engine::Transform& model = mHeroModelOfAdBtn->transform();
    // A scale tween left on a reused ball would work against the new one.
    engine::TweenManager::Instance().Kill(&model);
    model.SetLocalScale(glm::vec3(0));
    engine::DOScale(model, 1.0f, kPopSecs);
}

void FlyRewardWindow::OnPreOpen() {
    // The panel starts at zero size and grows only in OnOpen, so it stays unseen until the
    // window's own opening animation has finished.
    if (mArt && mArt->bg) mArt->bg->SetLocalScale(glm::vec3(0));
}

void FlyRewardWindow::OnOpen() {
    if (mArt && mArt->bg) engine::DOScale(*mArt->bg, 1.0f, kPopSecs);
}

void FlyRewardWindow::OnClickSumit() {
    // During the close animation the button is still on screen but hasOpen is already false, so a
    // late click does nothing.
    if (!hasOpen) return;
    engine::Log::Info("OnAdClick");
    // Copied at the click, so the callback closes the side button of the kind that was claimed
    // even if curRewardType has changed since.
    const FlyRewardType kind = curRewardType;
    // Fly rewards are not counted against a daily cap.
    DataMgr::Instance()->ShowRewardAD(RewardAction(kind), [this, kind] {
        // Granting and closing both wait for the callback; until it runs the offer stays open. The
        // grant comes first, while the claim button that the coins start from is still in place.
        Grant();
        CloseWindow();
        FlyMgr::Instance()->CloseFlyBtn(kind);
    });
}

// The two ball kinds are only announced by an event and leave the work to its listeners, while the
// timed buffs are started directly on BufferMgr.
void FlyRewardWindow::Grant() {
    switch (curRewardType) {
    case FlyRewardType::AddHero: Tansy::EventManager::Broadcast(UIEventSummonHeroByAD()); break;
    case FlyRewardType::AutoCollect: BufferMgr::Instance()->OpenAutoCollect(); break;
    case FlyRewardType::Boost: BufferMgr::Instance()->OpenBoost(); break;
    case FlyRewardType::Coin:
        // The coins fly from the claim button to the counter.
        Tansy::EventManager::Broadcast(LGCoinFly(
            CurrencyType::Cash, (mArt && mArt->btnSumit ? mArt->btnSumit->transform() : transform()).position(),
            kCoinFlyCount));
        // This is the actual payment. The broadcast above only starts the icons, whose number
        // stays at kCoinFlyCount whatever the amount.
        if (CoinMgr* coins = CoinMgr::Instance()) coins->AddCoin(reward);
        break;
    case FlyRewardType::Profit: BufferMgr::Instance()->OpenProfitBuff(-1); break;
    case FlyRewardType::SpecialHero: Tansy::EventManager::Broadcast(UIEventSpecialHeroByAD()); break;
    }
}

void FlyRewardWindow::OnClickClose() {
    if (!hasOpen) return;
    RecycleModel();
    // The kind is kept before closing, so the side button that appears belongs to the offer just
    // declined.
    const FlyRewardType kind = curRewardType;
    CloseWindow();
    FlyMgr::Instance()->OpenFlyBtn(kind);
}

// Covers closings that do not come from OnClickClose, such as a claim. After OnClickClose the ball
// is already back and this finds nothing to return.
void FlyRewardWindow::OnPreClose() { RecycleModel(); }

void FlyRewardWindow::RecycleModel() {
    if (mHeroModelOfAdBtn) {
        // The growing tween must end before the ball is handed back, or it would go on scaling an
        // object this window no longer holds.
        engine::TweenManager::Instance().Kill(&mHeroModelOfAdBtn->transform());
        ShowcaseModel::Return(*mHeroModelOfAdBtn);
    }
    // Clearing the pointer makes a second call harmless and keeps the same ball from being
    // returned twice.
    mHeroModelOfAdBtn = nullptr;
    // Done even without a ball, since ShowModel turns the container in that case too.
    if (mArt && mArt->mContainerOfHeroModel) engine::TweenManager::Instance().Kill(mArt->mContainerOfHeroModel);
}
