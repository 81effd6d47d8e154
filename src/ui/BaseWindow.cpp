/*
 * Drives a window from closed to open and back: hooks first, then an optional tween, then a
 * finishing hook. DoOpen and DoClose flip hasOpen, run the hooks and hand over to PlayOpenAnim or
 * PlayCloseAnim; these set up the tweens, and RunAnim leads on to FinishOpen or FinishClose.
 * hasOpen and the tween handle tweener are the state they share, so an opening can cut off a
 * running close and the other way round.
 */
#include "ui/BaseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "ui/IUILifecyle.h"
#include "ui/WindowInfo.h"

#include <algorithm>

SXArt::WindowInfo& BaseWindow::windowInfo() {
    if (!m_windowInfo) {
        m_windowInfo = gameObject().GetComponent<SXArt::WindowInfo>();
        // A template without one gets the defaults: a Normal window that blocks the camera.
        if (!m_windowInfo) m_windowInfo = &gameObject().AddComponent<SXArt::WindowInfo>();
    }
    return *m_windowInfo;
}

std::string BaseWindow::WindowName() const {
    if (mClass) return mClass->name;
    // A window not made by the manager: its object name without the "Win_" prefix.
    const std::string& objectName = name();
    // Dropping the four characters of the prefix turns "Win_Shop" into "Shop"; a name without the
    // prefix is returned whole.
    return objectName.starts_with("Win_") ? objectName.substr(4) : objectName;
}

void BaseWindow::Awake() {
    CallInit();
    TakeCanvasGroup();
}

void BaseWindow::CallInit() {
    if (mIsInited) return;
    // Both Awake and DoOpen come through here, in either order. The flag is set before InitCtrl so
    // that a nested call cannot run it again.
    mIsInited = true;
    InitCtrl();
}

// The list holds bare pointers and does not own them, so a view must unregister before it dies. A
// view added twice gets its hooks twice. Hooks must not add or remove views, because DoOpen and
// DoClose are walking this vector when they call them.
void BaseWindow::RegLifecyle(IUILifecyle* lifecyle) {
    if (lifecyle) mSubViews.push_back(lifecyle);
}

void BaseWindow::UnRegLifecyle(IUILifecyle* lifecyle) { std::erase(mSubViews, lifecyle); }

void BaseWindow::CloseWindow() {
    if (!mClass) {
        // Only windows the manager made are opened and closed through it.
        engine::Log::Error("close window fail: " + name() + " was not made by the window manager");
        return;
    }
    WindowMgr::Instance().CloseWindow(*mClass);
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    CallInit();
    // The contents are filled and the listeners attached before SetActive, so a closed window does
    // not appear with old contents.
    OnPreOpen();
    for (IUILifecyle* view : mSubViews) view->OnPreOpen();
    InitMsg();
    for (IUILifecyle* view : mSubViews) view->InitMsg();
    gameObject().SetActive(true);
    PlayOpenAnim();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    hasOpen = false;
    // Listeners go before OnPreClose, so events no longer reach the window while it gives up its
    // contents.
    ClearMsg();
    for (IUILifecyle* view : mSubViews) view->ClearMsg();
    OnPreClose();
    for (IUILifecyle* view : mSubViews) view->OnPreClose();
    if (needPlay) {
        PlayCloseAnim();
    } else {
        // Without this, an opening tween still running would complete later and call OnOpen on a
        // closed window.
        KillAnim();
        FinishClose();
    }
}

void BaseWindow::KillAnim() {
    // Killed without completing: a window closed during its opening never gets OnOpen().
    tweener.Kill(false);
    mFadeTween.Kill(false);
    // RunAnim reads an empty tweener as "no animation", so an old handle must not survive into the
    // next setup.
    tweener = {};
    mFadeTween = {};
}

void BaseWindow::PlayOpenAnim() {
    // This also drops the pending FinishClose when a window is reopened while closing; OnClose
    // does not run for that closing.
    KillAnim();
    SXArt::WindowInfo& info = windowInfo();
    engine::Transform& trans = transform();
    switch (info.openAnimType) {
    case OpenAnimType::Position:
        // The start value is set before the tween is made, so each opening animation begins from
        // its closed state.
        trans.SetLocalPosition(info.defaultPos);
        tweener = engine::DOLocalMove(trans, info.openPos, info.animTime);
        break;
    case OpenAnimType::Scale:
        trans.SetLocalScale(glm::vec3(0));
        tweener = engine::DOScale(trans, 1.0f, info.animTime);
        break;
    case OpenAnimType::Alpha:
        SetAlphaNow(0);
        tweener = Fade(1, info.animTime);
        break;
    case OpenAnimType::ScaleAndAlpha:
        SetAlphaNow(0);
        trans.SetLocalScale(glm::vec3(0));
        tweener = engine::DOScale(trans, 1.0f, info.animTime);
        mFadeTween = Fade(1, info.animTime);
        break;
    case OpenAnimType::Custom:
        engine::Log::Error("未实现");
        break;
    // tweener stays empty here, so OnOpen runs inside DoOpen itself.
    case OpenAnimType::None:
    default:
        break;
    }
    RunAnim(&BaseWindow::FinishOpen);
}

void BaseWindow::PlayCloseAnim() {
    KillAnim();
    SXArt::WindowInfo& info = windowInfo();
    engine::Transform& trans = transform();
    switch (info.closeAnimType) {
    case OpenAnimType::Position:
        trans.SetLocalPosition(info.openPos);
        tweener = engine::DOLocalMove(trans, info.defaultPos, info.animTime);
        break;
    // Scale and alpha go on from their current values: a window closed at scale 0.4 shrinks from
    // 0.4 to 0. Position is put back to openPos first.
    case OpenAnimType::Scale:
        tweener = engine::DOScale(trans, 0.0f, info.animTime);
        break;
    case OpenAnimType::Alpha:
        tweener = Fade(0, info.animTime);
        break;
    case OpenAnimType::ScaleAndAlpha:
        tweener = engine::DOScale(trans, 0.0f, info.animTime);
        mFadeTween = Fade(0, info.animTime);
        break;
    case OpenAnimType::Custom:
        engine::Log::Error("未实现");
        break;
    case OpenAnimType::None:
    default:
        break;
    }
    RunAnim(&BaseWindow::FinishClose);
}

// Runs the animation just set up on unscaled time and finishes with `finish`; a window without
// an animation finishes at once.
void BaseWindow::RunAnim(void (BaseWindow::*finish)()) {
    if (!tweener) {
        (this->*finish)();
        return;
    }
    tweener.SetUpdate(true).OnComplete([this, finish] {
        // The handle is cleared before the finishing hook, since that hook may open or close the
        // window and store a new tween in tweener. Clearing it afterwards would lose that one.
        tweener = {};
        (this->*finish)();
    });
    mFadeTween.SetUpdate(true);
}

void BaseWindow::FinishOpen() { OnOpen(); }

void BaseWindow::FinishClose() {
    OnClose();
    // OnClose may have opened the window again.
    if (!hasOpen) gameObject().SetActive(false);
}

void BaseWindow::OnDestroy() {
    // The completion callback holds this window's pointer, so the tweens must stop before the
    // object goes.
    KillAnim();
    DestroyUI();
    for (IUILifecyle* view : mSubViews) view->DestroyUI();
    mSubViews.clear();
    // The manager may already be gone at shutdown, hence the test.
    if (WindowMgr::HasInstance()) WindowMgr::Instance().OnWindowDestroyed(*this);
}
