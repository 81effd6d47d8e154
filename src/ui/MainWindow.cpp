/*
 * Binds the controls of the main screen's art view to the managers and the current world.
 * LogicUpdate ticks a countdown whose callback, FixedLogicUpdate, reads the game data again and
 * writes it to the bars, side buttons and upgrade buttons. Upgrade clicks act on the world and
 * then refresh their own button without waiting for the countdown, and events do the same for the
 * parts they touch. InitCtrl has to run first, as it finds the art view and creates the countdown
 * and upgrade buttons that the other methods use.
 */
#include "ui/MainWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "framework/events/BoostEvents.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "framework/timing/CountDown.h"
#include "framework/util/Util.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/FactoryMgr.h"
#include "game/model/HeroInfo.h"
#include "game/model/ModelSettings.h"
#include "game/rewards/BufferMgr.h"
#include "game/rewards/DailyLimitMgr.h"
#include "game/rewards/FlyMgr.h"
#include "ui/BallsInfoWindow.h"
#include "ui/FlyRewardWindow.h"
#include "ui/NewWorldWindow.h"
#include "ui/SettingsWindow.h"
#include "ui/ShowcaseModel.h"

#include <fmt/format.h>

namespace Gyrell {

namespace {

// Interval given to the countdown behind FixedLogicUpdate. A longer one lets the time labels and
// offers lag further behind the game data.
constexpr float kRefreshSecs = 0.5f;
// Full length of the special ball's bar, seconds.
constexpr float kSpecialHeroSecs = 60;
constexpr float kModelTurnSecs = 5;

// Both overloads accept null, so a layout that lacks a control needs no check at the call.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetShown(engine::Component* control, bool shown) {
    if (control) control->gameObject().SetActive(shown);
}

// The launcher's button click, through the data manager's sound switch.
void PlayButtonSound() { DataMgr::Instance()->PlaySound("Sound/button"); }

// Whether today's free claims of the action are used up.
bool IsAdCapped(CommonAdType adType) {
    return DailyLimitMgr::Instance()->IsLimiteForMax(adType, DataMgr::Instance()->CommonAD2LimitCount(adType));
}

// Null when there is no roster, so callers test the result before using it.
FactoryInfo* CurrentWorld() {
    FactoryDataMgr* roster = FactoryDataMgr::Instance();
    return roster ? roster->CurFactoryInfo() : nullptr;
}

} // namespace

MainWindow::MainWindow() = default;
MainWindow::~MainWindow() = default;

void MainWindow::InitCtrl() {
    mMergeMainArtWin = gameObject().GetComponent<SXArt::MergeMainArtWin>();
    // Adding the component when the object has none means mMergeMainArtWin is set from here on;
    // the other methods use it without a check.
    if (!mMergeMainArtWin) mMergeMainArtWin = &gameObject().AddComponent<SXArt::MergeMainArtWin>();
    SXArt::MergeMainArtWin& art = *mMergeMainArtWin;
    mIncome = std::make_unique<FreeBtn>(art.mFreeIncome);
    mLayout = std::make_unique<FreeBtn>(art.mFreeLayout);
    mRunner = std::make_unique<FreeBtn>(art.mFreeRunner);
    mMerge = std::make_unique<FreeBtn>(art.mFreeMerge);
    // Both start hidden. RefreshWorldBtn later decides on the unlock button, but only outside the
    // old mode.
    SetShown(art.mBtnUnlock, false);
    SetShown(art.btnSpecialHero.root, false);
    // The callback captures this, so the countdown must not outlive the window, which owns it.
    mCountDown = std::make_unique<Tansy::CountDown>(kRefreshSecs, [this] { FixedLogicUpdate(); });
    RefreshBannerLayout();
}

void MainWindow::RefreshBannerLayout() {
    engine::RectTransform* bottom = mMergeMainArtWin->rectBottom;
    if (!bottom) return;
    // Read before the reset and used only for the log line below, which reports a fixed banner
    // height of 0.
    const glm::vec2 previous = bottom->anchoredPosition();
    bottom->SetAnchoredPosition({0, 0});
    engine::Log::Info(fmt::format("mMergeMainArtWin bottom:({0:.2f}, {1:.2f}),BannerH:{2}", previous.x, previous.y, 0));
}

void MainWindow::InitMsg() {
    // Opened once and never closed: the subscriptions are made once and stay.
    if (mSubscribed) return;
    // The flag also tells OnDestroy whether there are subscriptions to remove.
    mSubscribed = true;
    SXArt::MergeMainArtWin& art = *mMergeMainArtWin;
    Tansy::EventManager::AddListener<LGEventProfitOpen>(this, &MainWindow::OnProfitBuffChange);
    Tansy::EventManager::AddListener<LGEventShowFlyBtn>(this, &MainWindow::OnShowFlyBtn);
    if (art.btnSttings) art.btnSttings->onClick().AddListener([] {
        WindowMgr::Instance().OpenWindow<SettingsWindow>();
        PlayButtonSound();
    });
    // Ties one side button to its reward type. Only the type is captured, so the listener does not
    // rely on the view reference after this call returns.
    auto flyButton = [](const SXArt::TimeBtnArtView& view, FlyRewardType type) {
        if (view.btnMain) view.btnMain->onClick().AddListener([type] {
            if (FlyRewardWindow* window = FlyRewardWindow::Instance()) window->OpenWindow(type);
        });
    };
    flyButton(art.btnCoins, FlyRewardType::Coin);
    flyButton(art.btnBoost, FlyRewardType::Boost);
    flyButton(art.btnAddHero, FlyRewardType::AddHero);
    flyButton(art.btnProfit, FlyRewardType::Profit);
    // The event is broadcast from the callback given to ShowRewardAD, not by the click itself, so
    // a click alone brings no special ball.
    if (art.btnSpecialHero.btnMain) art.btnSpecialHero.btnMain->onClick().AddListener([] {
        DataMgr::Instance()->ShowRewardAD(CommonAdType::CommonAD_Fly_Special,
                                          [] { Tansy::EventManager::Broadcast(UIEventSpecialHeroByAD()); });
    });
    if (art.btnBalls) art.btnBalls->onClick().AddListener([] {
        if (BallsInfoWindow* list = BallsInfoWindow::Instance()) list->OpenWin();
        PlayButtonSound();
    });
    if (art.btnPre) art.btnPre->onClick().AddListener([this] { OnBtnPreClick(); });
    if (art.btnNext) art.btnNext->onClick().AddListener([this] { OnBtnNextClick(); });
    // Matches RefreshWorldBtn, which never shows this button in the old mode.
    if (art.mBtnUnlock && !ModelSettings::Current().mUseOldMode)
        art.mBtnUnlock->onClick().AddListener([this] { OnUnlockFac(); });
    mIncome->AddListener([this](bool isAD) { OnIncome(isAD); });
    mLayout->AddListener([this](bool isAD) { OnLayout(isAD); });
    mRunner->AddListener([this](bool isAD) { OnRunner(isAD); });
    mMerge->AddListener([this](bool isAD) { OnMerge(isAD); });
    Send::RegisterMsg(SendType::FactoryChange, BroadcastCallBack(this, &MainWindow::OnFactorChange));
}

void MainWindow::OnPreOpen() {
    SetShown(mMergeMainArtWin->btnSttings, true);
    // Fills the controls before the window is seen; waiting for the countdown would first show
    // whatever the layout holds.
    FixedLogicUpdate();
    NewWorldWindow::FollowCurrentWorld();
}

void MainWindow::OnDestroy() {
    if (mSubscribed) {
        Tansy::EventManager::RemoveListener<LGEventProfitOpen>(this, &MainWindow::OnProfitBuffChange);
        Tansy::EventManager::RemoveListener<LGEventShowFlyBtn>(this, &MainWindow::OnShowFlyBtn);
        // The message hub may already be gone when the window is destroyed, so its existence is
        // checked before it is called.
        if (Send::HasInstance())
            Send::UnregisterMsg(SendType::FactoryChange, BroadcastCallBack(this, &MainWindow::OnFactorChange));
    }
    // The base teardown runs last, once the handlers bound to this window have been removed.
    BaseWindowWrapper<MainWindow>::OnDestroy();
}

void MainWindow::LogicUpdate() { mCountDown->Tick(); }

// Reads everything again instead of tracking changes, so a change that raises no event still shows
// after the next countdown.
void MainWindow::FixedLogicUpdate() {
    RefreshSpeedBuff();
    RefreshProfitBuff();
    RefreshSpecialBuff();
    RefreshFlyBtns();
    RefreshAddHeroByAD();
    RefreshWorldBtn();
    RefreshIncome();
    RefreshLayout();
    RefreshRunner();
    RefreshMerge();
}

// A hidden bar keeps its old text and fill, since nothing is written after hiding it. With 15 of
// 60 seconds remaining the fill is 0.25; a full length of 0 gives an empty bar instead of a
// division by zero.
void MainWindow::SetBar(const SXArt::TimeProgressArtView& view, bool shown, float remaining, float full) {
    SetShown(view.root, shown);
    if (!shown) return;
    if (view.txtLeftTime) view.txtLeftTime->SetText(Util::GetTimeDesc(remaining, true));
    if (view.imgProgress) view.imgProgress->SetFillAmount(full > 0 ? remaining / full : 0);
}

void MainWindow::RefreshSpeedBuff() {
    const BufferMgr& buffs = *BufferMgr::Instance();
    SetBar(mMergeMainArtWin->mSpeedTopBuffView, buffs.BoostOpen(), buffs.GetBoostTime(), buffs.mRealMaxBoostTime);
}

void MainWindow::RefreshProfitBuff() {
    const BufferMgr& buffs = *BufferMgr::Instance();
    // A multiplier of exactly 1 changes nothing and counts as no buff, which hides the bar.
    SetBar(mMergeMainArtWin->mProfitTopBuffView, buffs.QueryProfitMulti() != 1.0f, buffs.QueryProfitMultiTime(),
           static_cast<float>(buffs.mRealMaxProfitSecs()));
}

void MainWindow::RefreshSpecialBuff() {
    const FactoryInfo* world = CurrentWorld();
    const HeroInfo* special = world ? world->mSpecialHero() : nullptr;
    // The 0 passed when there is no special ball is never displayed, because SetBar returns right
    // after hiding the bar.
    SetBar(mMergeMainArtWin->mSpecialTopBuffView, special != nullptr, special ? special->mSpecialLeftSecs() : 0,
           kSpecialHeroSecs);
}

void MainWindow::SetLeftTime(const SXArt::TimeBtnArtView& artView, float secs) {
    // Exactly 0 is the signal to hide, and it is also what RefreshFlyBtns passes when the
    // flying-reward manager is off or absent.
    if (secs == 0) {
        SetShown(artView.root, false);
        return;
    }
    SetShown(artView.root, true);
    if (artView.txtLeftTime) artView.txtLeftTime->SetText(Util::GetTimeDesc(secs, true));
}

void MainWindow::RefreshFlyBtns() {
    SXArt::MergeMainArtWin& art = *mMergeMainArtWin;
    // Without the flying-reward manager the side buttons stay hidden.
    auto leftTime = [](FlyRewardType type) {
        return FlyMgr::IsEnabled && FlyMgr::HasInstance() ? FlyMgr::Instance()->FlyBtn(type).mFlyBtnLeftTime() : 0.0f;
    };
    SetLeftTime(art.btnCoins, leftTime(FlyRewardType::Coin));
    SetLeftTime(art.btnBoost, leftTime(FlyRewardType::Boost));
    SetLeftTime(art.btnAddHero, leftTime(FlyRewardType::AddHero));
    SetLeftTime(art.btnProfit, leftTime(FlyRewardType::Profit));
}

void MainWindow::RefreshWorldBtn() {
    SXArt::MergeMainArtWin& art = *mMergeMainArtWin;
    const FactoryDataMgr& roster = *FactoryDataMgr::Instance();
    const FactoryInfo* world = roster.CurFactoryInfo();
    const int nextID = roster.CurFacID() + 1;
    const FactoryInfo* next = roster.FactoryOfID(nextID);
    // A missing next world counts as not locked, so it cannot raise the red point.
    const bool nextLocked = next && !next->IsUnlock();
    SetShown(art.btnPre, roster.IsShowPre());
    // In the old mode the red point marks a completed world whose successor is still locked. The
    // early return leaves the unlock button hidden, as InitCtrl set it.
    if (ModelSettings::Current().mUseOldMode) {
        SetShown(art.btnNext, roster.IsShowNext());
        SetShown(art.NextRedPoint, roster.IsShowNext() && world && world->IsCompleted() && nextLocked);
        return;
    }
    // The next and unlock buttons exclude each other: when the roster offers an unlock, that
    // button is shown and the next button is not.
    SetShown(art.btnNext, roster.IsShowNext() && !roster.IsShowUnlock());
    SetShown(art.NextRedPoint, false);
    SetShown(art.mBtnUnlock, roster.IsShowUnlock());
    // The button stays visible but cannot be pressed while CanUnlock fails, so the player still
    // sees the cost.
    if (art.mBtnUnlock) art.mBtnUnlock->SetInteractable(roster.CanUnlock(nextID).mSuccess);
    if (art.mTxtUnlockCost)
        art.mTxtUnlockCost->SetText(Util::ShortStr(roster.UnlockCost(nextID), DataMgr::Instance()->mShowDecimal));
}

void MainWindow::RefreshIncome() {
    FactoryInfo* world = CurrentWorld();
    if (!world || !mIncome) return;
    // Passes the world's own check, the price and whether today's free claims are used up.
    // RefreshLayout, RefreshRunner and RefreshMerge hand their buttons the same three facts.
    mIncome->RefreshAD(world->CanIncomeUp(), world->IncomeUpCost(), IsAdCapped(CommonAdType::CommonAD_Income),
                       CommonAdType::CommonAD_Income);
    if (engine::Text* sub = mIncome->txtSubDesc()) {
        // The multiplier label is switched on here at each refresh, so it need not be active in
        // the layout.
        sub->gameObject().SetActive(true);
        sub->SetText(fmt::format("X{0}", Util::ShortStr(world->IncomeMul(), true)));
    }
}

void MainWindow::RefreshLayout() {
    FactoryInfo* world = CurrentWorld();
    if (!world || !mLayout) return;
    mLayout->RefreshAD(world->CanUpLayout(), world->UpLayoutCost(), IsAdCapped(CommonAdType::CommonAD_Size),
                       CommonAdType::CommonAD_Size);
}

void MainWindow::RefreshRunner() {
    FactoryInfo* world = CurrentWorld();
    if (!world || !mRunner) return;
    mRunner->RefreshAD(world->CanSummonUp(), world->SummonTimesUpCost(), IsAdCapped(CommonAdType::CommonAD_Runner),
                       CommonAdType::CommonAD_Runner);
}

void MainWindow::RefreshMerge() {
    FactoryInfo* world = CurrentWorld();
    if (!world || !mMerge) return;
    // Checked once and used twice: first to decide whether to hide the button, then as the status
    // its refresh shows.
    const CheckResult check = world->CanMergeHero();
    // Without three mergeable balls of one level there is nothing to offer at all. The hidden
    // button is left as it is rather than shown by its refresh and hidden again, which would
    // wake and put to sleep its controls on every refresh; it is refreshed before it shows. A
    // locked world offers no upgrade: the price-or-free button hides itself there.
    if (check.mCheckStatus == CheckStatus::Fail_InvalidCondition) {
        SetShown(mMerge->gameObject(), false);
        return;
    }
    mMerge->RefreshAD(check, world->MergeHeroCost(), IsAdCapped(CommonAdType::CommonAD_Merge),
                      CommonAdType::CommonAD_Merge);
}

void MainWindow::OnBtnPreClick() {
    PlayButtonSound();
    // False steps to the previous world; OnBtnNextClick passes true to step forward.
    FactoryDataMgr::Instance()->NextFactor(false);
}

void MainWindow::OnBtnNextClick() {
    PlayButtonSound();
    FactoryDataMgr::Instance()->NextFactor(true);
}

void MainWindow::OnUnlockFac() {
    PlayButtonSound();
    FactoryDataMgr& roster = *FactoryDataMgr::Instance();
    // The same ID, current plus one, that RefreshWorldBtn used for the check and the cost, so the
    // offer and the action concern the same world.
    roster.UnlockAndEnter(roster.CurFacID() + 1);
}

void MainWindow::OnIncome(bool isAD) {
    PlayButtonSound();
    // The world is looked up at the click, not when the listener was made, so the upgrade goes to
    // the world current at that moment. The flag picks the success call for an ad claim and the
    // ordinary upgrade call otherwise; the three handlers below follow the same pattern.
    if (FactoryInfo* world = CurrentWorld()) {
        if (isAD)
            world->OnSuccessUpIncome();
        else
            world->UpIncome();
    }
    // Updates the price and multiplier at once, so the button does not keep offering the old step
    // until the next countdown.
    RefreshIncome();
}

void MainWindow::OnLayout(bool isAD) {
    PlayButtonSound();
    if (FactoryInfo* world = CurrentWorld()) {
        if (isAD)
            world->OnSuccessUpLayout();
        else
            world->UpLayout();
    }
    RefreshLayout();
}

void MainWindow::OnRunner(bool isAD) {
    PlayButtonSound();
    if (FactoryInfo* world = CurrentWorld()) {
        if (isAD)
            world->OnSuccessUpSummon(0, true);
        else
            world->UpSummon();
    }
    RefreshRunner();
}

void MainWindow::OnMerge(bool isAD) {
    PlayButtonSound();
    if (FactoryInfo* world = CurrentWorld()) {
        if (isAD)
            world->OnSuccessMergeHero();
        else
            world->MergeHero();
    }
    // A merge can use up the last balls that could be merged; refreshing here then hides the
    // button straight away.
    RefreshMerge();
}

void MainWindow::OnProfitBuffChange(const LGEventProfitOpen& evt) {
    // The side button and the buff exclude each other at the moment of the event. The next
    // RefreshFlyBtns sets the button again from its remaining time.
    SetShown(mMergeMainArtWin->btnProfit.root, !evt.mIsOpen);
    RefreshProfitBuff();
}

void MainWindow::OnShowFlyBtn(const LGEventShowFlyBtn&) {
    RefreshFlyBtns();
    // The add-ball button may have just appeared, and its model is not built while that button is
    // hidden.
    RefreshAddHeroByAD();
}

void MainWindow::RefreshAddHeroByAD() {
    engine::Transform* container = mMergeMainArtWin->mContainerOfHeroModel;
    if (!container || !FlyMgr::IsEnabled || !FlyMgr::HasInstance()) return;
    if (!FlyMgr::Instance()->FlyBtn(FlyRewardType::AddHero).IsShowFlyBtn()) return;
    const FactoryMgr& facade = FactoryMgr::Instance();
    const int level = facade.CurMaxHeroLevel();
    // Refreshes come often but the top level changes rarely, so the model is replaced only when
    // the level differs from the one last handled.
    if (level == mMaxHeroLVOfAdBtn) return;
    // Recorded before the model is taken, so when Take returns null the attempt and its log line
    // are not repeated on every refresh at the same level.
    mMaxHeroLVOfAdBtn = level;
    if (mHeroModelOfAdBtn) ShowcaseModel::Return(*mHeroModelOfAdBtn, false);
    // Cleared at once: if Take then returns null, the model already given back must not be
    // returned a second time at the next level.
    mHeroModelOfAdBtn = nullptr;
    engine::Log::Info("RefreshAddHeroByAD Create");
    // On the interface layer, drawn by the interface camera over its canvas.
    engine::GameObject* model = ShowcaseModel::Take(facade.CurMaxHeroShowTemplate(), *container);
    if (!model) return;
    mHeroModelOfAdBtn = model;
    // One full turn every five seconds, each loop going on from where the last ended.
    engine::TweenManager::Instance().Kill(container);
    // Starts each new model from the same facing instead of the angle at which the old turn was
    // stopped.
    container->SetLocalEulerAngles(glm::vec3(0));
    // FastBeyond360 is needed for a full turn: the shortest way from 0 to 360 degrees is no
    // movement at all.
    engine::DOLocalRotate(*container, {0, 360, 0}, kModelTurnSecs, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void MainWindow::OnFactorChange(const SendArgs&) {
    // The prices, bars and offers shown belong to the world just left, so they are all replaced
    // now and not at the next countdown.
    FixedLogicUpdate();
    RefreshWorldBtn();
    // The locked-world offer follows the world shown.
    NewWorldWindow::FollowCurrentWorld();
}

} // namespace Gyrell
