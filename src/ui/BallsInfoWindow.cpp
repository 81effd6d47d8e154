/*
 * Drives the ball list. InitCtrl makes one row per level from the template, OpenWin binds each row
 * to its level and refreshes it, and closing unhooks the rows and gives their models back. Rows
 * look up the current world afresh for each refresh, click and grant instead of keeping a pointer
 * to it. A reward click asks for an ad, whose callback grants the ball, marks the level as
 * rewarded and redraws the row.
 */
#include "ui/BallsInfoWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/util/Util.h"
#include "framework/persist/CfgKeys.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/HeroInfo.h"
#include "ui/ShowcaseModel.h"

#include <string>

namespace Gyrell {

namespace {

FactoryInfo* CurrentWorld() {
    FactoryDataMgr* roster = FactoryDataMgr::Instance();
    return roster ? roster->CurFactoryInfo() : nullptr;
}

} // namespace

void BallsInfoItemView::SetData(int level) {
    mLevel = level;
    // SetData runs at each opening, so the flag stops a second listener from being added, which
    // would run OnReward twice per click.
    if (!mListening && mBallsInfoItemArtView.mBtnReward) {
        mBallsInfoItemArtView.mBtnReward->onClick().AddListener([this] { OnReward(); });
        mListening = true;
    }
    Refresh();
}

void BallsInfoItemView::Refresh() {
    FactoryInfo* world = CurrentWorld();
    if (!world) return;
    const SXArt::BallsInfoItemArtView& view = mBallsInfoItemArtView;
    if (view.mPriceTxt)
        view.mPriceTxt->SetText("+" + Util::ShortStr(HeroInfo::UnitPriceExpr(world->RefFactoryID(), mLevel),
                                                     DataMgr::Instance()->mShowDecimal));
    const bool reached = mLevel <= world->CurMaxHeroLevel();
    // The reward key is read only for a reached level. The badge and the button need both a
    // reached level and an unclaimed reward.
    bool rewarded = true;
    if (reached) rewarded = world->HeroLevel2RewardKey(mLevel).Val();
    if (view.mAD) view.mAD->SetActive(reached && !rewarded);
    if (view.mBtnReward) view.mBtnReward->SetInteractable(reached && !rewarded);
    if (view.mCountTxt) view.mCountTxt->SetText(reached ? std::to_string(world->HeroCountOfLevel(mLevel)) : "0");
    if (view.mLock) view.mLock->SetActive(!reached);
    if (view.mUnlock) view.mUnlock->SetActive(reached);
    if (reached) ShowModel(mLevel);
}

void BallsInfoItemView::ShowModel(int level) {
    // Gives back the model of the previous refresh first, so a row holds at most one.
    ReturnModel(false);
    FactoryInfo* world = CurrentWorld();
    engine::Transform* container = mBallsInfoItemArtView.mModelContainer;
    // Without a container of its own, the model sits directly under the unlocked object.
    if (!container && mBallsInfoItemArtView.mUnlock) container = &mBallsInfoItemArtView.mUnlock->transform();
    if (!world || !container) return;
    mShown = ShowcaseModel::Take(world->HeroLevel2Template(level), *container);
}

void BallsInfoItemView::ReturnModel(bool underPoolRoot) {
    if (mShown) ShowcaseModel::Return(*mShown, underPoolRoot);
    // Forgetting the pointer makes a repeated call harmless: the same model is not returned twice.
    mShown = nullptr;
}

void BallsInfoItemView::OnReward() {
    FactoryInfo* world = CurrentWorld();
    // Repeats the conditions under which Refresh enabled the button, as the world's state may have
    // changed since then.
    if (!world || mLevel > world->CurMaxHeroLevel() || world->HeroLevel2RewardKey(mLevel).Val()) return;
    // Fixes the level at the click, so the callback does not depend on a later SetData.
    const int level = mLevel;
    DataMgr::Instance()->ShowRewardAD(CommonAdType::CommonAD_MyBallReward, [this, level] {
        FactoryInfo* granted = CurrentWorld();
        if (!granted) return;
        granted->OnSuccessUpSummon(level, true);
        granted->HeroLevel2RewardKey(level).SetVal(true);
        Refresh();
    });
}

void BallsInfoItemView::ClearModel() {
    // The button loses its listeners here, so the flag is dropped to let the next SetData add one
    // again.
    if (mListening && mBallsInfoItemArtView.mBtnReward) mBallsInfoItemArtView.mBtnReward->onClick().RemoveAllListeners();
    mListening = false;
    ReturnModel(true);
}

void BallsInfoWindow::InitCtrl() {
    mBallsInfoArtWin = gameObject().GetComponent<SXArt::BallsInfoArtWin>();
    if (!mBallsInfoArtWin) return;
    SXArt::BallsInfoArtWin& art = *mBallsInfoArtWin;
    if (art.mCloseBtn) art.mCloseBtn->onClick().AddListener([this] { OnCloseClick(); });
    // Without a template row or a copy function the list stays empty, but the close button already
    // works.
    if (!art.mItem || !art.mCopyItem) return;
    engine::Transform* parent = art.mItem->transform().parent();
    engine::GameObject& holder = parent ? parent->gameObject() : gameObject();
    for (int i = 0; i < MaxHeroLevel; ++i) mRows.push_back(std::make_unique<BallsInfoItemView>(art.mCopyItem(holder, i)));
    art.mItem->SetActive(false);
}

void BallsInfoWindow::OpenWin() {
    // Row 0 shows level 1.
    for (std::size_t i = 0; i < mRows.size(); ++i) mRows[i]->SetData(static_cast<int>(i) + 1);
    OpenWindow();
}

void BallsInfoWindow::OnCloseClick() {
    for (const auto& row : mRows) row->ClearModel();
    CloseWindow();
}

} // namespace Gyrell
