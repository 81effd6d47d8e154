/*
 * Shows a pooled model under a turning container and keeps one endless tween on that container.
 * SetData clears the previous model, takes the new one, builds the tween and ends unselected,
 * which leaves the turn rewound and paused; SetFinalSelected later plays or holds that same tween.
 * Clicks go out through mOnSelected with the index of the latest SetData.
 */
#include "ui/ModelShowView.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "ui/ShowcaseModel.h"

ModelShowView::ModelShowView(const SXArt::ModelShowArtView& modelShowArtView) : mArt(modelShowArtView) {
    if (mArt.mMainBtn)
        mArt.mMainBtn->onClick().AddListener([this] {
            if (mOnSelected) mOnSelected(mIndex);
        });
}

void ModelShowView::SetData(const std::string& templatePath, int index) {
    ClearData();
    mIndex = index;
    // The path asked for, even when the pool cannot make it (it logs that).
    mShownPath = templatePath;
    engine::Transform* container = mArt.mModelRotateContainer;
    if (container) {
        mShown = ShowcaseModel::Take(templatePath, *container);
        engine::TweenManager::Instance().Kill(container);
        if (mArt.mIsRotate) {
            // Each loop goes on from where the last ended: an endless steady turn.
            container->SetLocalEulerAngles({0, mArt.mStartAngleY, 0});
            // With a start of 0 and an end of 360 the loops run 0 to 360, then 360 to 720.
            // FastBeyond360 keeps the full turn, where a shortest-path rotation would not move at
            // all.
            engine::DOLocalRotate(*container, {0, mArt.mEndAngleY, 0}, mArt.mRotateTime,
                                  engine::RotateMode::FastBeyond360)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Incremental);
        }
    }
    SetSelected(false);
    SetFinalSelected(false);
}

void ModelShowView::ClearData() {
    // The tween targets the container and not the model, so it would go on after the model has
    // left unless it is killed here.
    if (mArt.mModelRotateContainer) engine::TweenManager::Instance().Kill(mArt.mModelRotateContainer);
    if (mShown) ShowcaseModel::Return(*mShown, true);
    mShown = nullptr;
    mShownPath.clear();
}

void ModelShowView::SetSelected(bool selected) {
    _mSelected = selected;
    if (mArt.mSelectedEffect) mArt.mSelectedEffect->SetActive(selected);
}

void ModelShowView::SetFinalSelected(bool finalSelected) {
    _mFinalSelected = finalSelected;
    if (mArt.mFinalSelectEffect) mArt.mFinalSelectEffect->SetActive(finalSelected);
    engine::Transform* container = mArt.mModelRotateContainer;
    if (!container) return;
    if (finalSelected) {
        engine::DOPlay(*container);
    } else {
        engine::DORewind(*container);
        engine::DOPause(*container);
    }
}
