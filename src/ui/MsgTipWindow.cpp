/*
 * Runs a tip's lifetime as a timer in Update followed by a coroutine. Update counts up to
 * closeTime, starts the fade and CloseAfterAnim, and then stands idle while the handle coDelay is
 * set. Opening the window cancels a close that is still pending.
 */
#include "ui/MsgTipWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/ArtViews.h"

void MsgTipWindow::InitCtrl() {
    mMsgTipArtWin = gameObject().GetComponent<SXArt::MsgTipArtWin>();
    if (mMsgTipArtWin && mMsgTipArtWin->btnClose)
        mMsgTipArtWin->btnClose->onClick().AddListener([this] { OnClickClose(); });
}

void MsgTipWindow::ShowTip(const std::string& titleStr) {
    mTxtTitle = titleStr;
    if (mMsgTipArtWin && mMsgTipArtWin->txtTitle) mMsgTipArtWin->txtTitle->SetText(titleStr);
    OpenWindow();
}

void MsgTipWindow::OnOpen() { CancelPendingClose(); }

void MsgTipWindow::Update() {
    if (coDelay) return;
    curTime += engine::Time::deltaTime();
    // With the default closeTime the tip is gone about 2 seconds after opening: 1.5 of waiting and
    // 0.5 of fading.
    if (curTime < closeTime) return;
    curTime = 0;
    // The closing animation: the tip fades out over the half second before it closes.
    if (canvasGroup) {
        engine::CanvasGroup* group = canvasGroup;
        engine::DOTo([group] { return group->alpha(); }, [group](float alpha) { group->SetAlpha(alpha); }, 0,
                     kCloseAnimSeconds)
            .SetTarget(*group);
    }
    coDelay = StartRoutine(CloseAfterAnim());
}

void MsgTipWindow::OnClickClose() {
    // Puts the timer at its limit, so a click takes the same fade and close path as the timeout.
    if (!coDelay) curTime = closeTime;
}

engine::Routine MsgTipWindow::CloseAfterAnim() {
    co_await engine::Seconds(kCloseAnimSeconds);
    // Cleared before closing, so the finished routine is no longer taken for a pending close.
    coDelay = {};
    CloseWindow();
}

void MsgTipWindow::CancelPendingClose() {
    // Shown again in full: a tip reopened during its fade starts from the top.
    if (canvasGroup) {
        engine::TweenManager::Instance().Kill(canvasGroup);
        canvasGroup->SetAlpha(1);
    }
    if (!coDelay) return;
    StopRoutine(coDelay);
    coDelay = {};
}
