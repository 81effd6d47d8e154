/*
 * Runs a lottery over the model views. OpenWindow fills the views and marks the default; a granted
 * reward starts the spin, which Update advances frame by frame until it settles on a new index.
 * Presses on either button are ignored while mStartRandom is set, so OK reports only a settled
 * choice.
 */
#include "ui/HeroSelectWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "game/model/DataMgr.h"

#include <fmt/format.h>

void HeroSelectWindow::InitCtrl() {
    mHeroSelectArtWin = gameObject().GetComponent<SXArt::HeroSelectArtWin>();
    // An added record stands in when the template has none, so the other methods can use the
    // pointer unchecked after InitCtrl.
    if (!mHeroSelectArtWin) mHeroSelectArtWin = &gameObject().AddComponent<SXArt::HeroSelectArtWin>();
    SXArt::HeroSelectArtWin& art = *mHeroSelectArtWin;
    for (std::size_t i = 0; i < art.mModelShowViews.size(); ++i) {
        ModelShowView& view = mViews.emplace_back(art.mModelShowViews[i]);
        view.mIndex = static_cast<int>(i);
    }
    if (art.bntAD) art.bntAD->onClick().AddListener([this] { OnClickAD(); });
    if (art.btnOK) art.btnOK->onClick().AddListener([this] { OnClickOK(); });
}

void HeroSelectWindow::OpenWindow(int heroLV, const std::vector<std::string>& templatePaths) {
    engine::Log::Info(fmt::format("OpenWindow {0}", mViews.size()));
    mHeroLV = heroLV;
    // Stops at the shorter of the two lists; views beyond the given paths keep what they had.
    for (std::size_t i = 0; i < templatePaths.size() && i < mViews.size(); ++i) {
        engine::Log::Info(fmt::format("HeroSelectWindow:{0}=>{1}", i, templatePaths[i]));
        mViews[i].SetData(templatePaths[i], static_cast<int>(i));
    }
    mSelecteIndex = mHeroSelectArtWin->mDefaultIndex;
    SelectIndex(mSelecteIndex);
    FinalSelectIndex(mSelecteIndex);
    // Qualified because the two-argument overload hides the base class's OpenWindow.
    BaseWindowWrapper<HeroSelectWindow>::OpenWindow();
}

// View indices start at 0, so passing -1 clears the highlight on each view.
void HeroSelectWindow::SelectIndex(int index) {
    engine::Log::Info(fmt::format("OnSelected {0}", index));
    for (ModelShowView& view : mViews) view.SetSelected(view.mIndex == index);
}

void HeroSelectWindow::FinalSelectIndex(int index) {
    engine::Log::Info(fmt::format("FinalSelectIndex {0}", index));
    for (ModelShowView& view : mViews) view.SetFinalSelected(view.mIndex == index);
}

int HeroSelectWindow::RandomIndex(bool differ) const {
    const int range = mHeroSelectArtWin->RANGE;
    int index = engine::Random::Range(0, range);
    // With a RANGE of 3 and 1 selected, draws 0, 1, 2 give 0, 2, 2, so the following index comes
    // up twice as often. A RANGE of 1 leaves no other index to move to.
    if (differ && index == mSelecteIndex) index = (index + 1) % range;
    return index;
}

void HeroSelectWindow::OnClickAD() {
    // One spin at a time: a press while spinning would restart it with another claim.
    if (!hasOpen || mStartRandom) return;
    DataMgr::Instance()->ShowRewardAD(CommonAdType::CommonAD_HeroSelect, [this] {
        if (mHeroSelectArtWin->btnOK) mHeroSelectArtWin->btnOK->SetInteractable(false);
        mStartRandom = true;
        mPassTime = 0;
        mCurPassTime = 0;
        mRandomInterval = mHeroSelectArtWin->mBaseRandomInterval;
        // Only the marks are cleared; mSelecteIndex keeps the old pick so that the final draw can
        // avoid it.
        SelectIndex(-1);
        FinalSelectIndex(-1);
    });
}

void HeroSelectWindow::Update() {
    if (!mStartRandom) return;
    const SXArt::HeroSelectArtWin& art = *mHeroSelectArtWin;
    const float dt = engine::Time::deltaTime();
    mPassTime += dt;
    mCurPassTime += dt;
    // A positive mAccel lengthens the interval with each frame, which slows the jumps down.
    mRandomInterval += art.mAccel * dt;
    if (mCurPassTime < mRandomInterval) return;
    // Carries the overshoot into the next interval: at 0.23 s with an interval of 0.2 s, 0.03 s
    // remain. The end is checked only on a jump, so the spin settles at the first jump at or after
    // RANDOM_TIME.
    mCurPassTime -= mRandomInterval;
    if (mPassTime >= art.RANDOM_TIME) {
        const int index = RandomIndex(true);
        SelectIndex(index);
        FinalSelectIndex(index);
        mSelecteIndex = index;
        mStartRandom = false;
        if (art.btnOK) art.btnOK->SetInteractable(true);
        return;
    }
    const int index = RandomIndex(false);
    engine::Log::Info(fmt::format("randomIndex:{0}", index));
    SelectIndex(index);
}

void HeroSelectWindow::OnClickOK() {
    if (!hasOpen || mStartRandom) return;
    for (ModelShowView& view : mViews) view.ClearData();
    Tansy::EventManager::Broadcast(UIEventHeroSelected(mHeroLV, mSelecteIndex));
    CloseWindow();
}
