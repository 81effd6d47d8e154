/*
 * Initialisation runs at most once, from Start or an earlier CallInit. Start calls OnShow itself
 * when the object is already active, so such an object needs no Show call.
 */
#include "ui/LifeCycleBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void LifeCycleBehaviour::CallInit() {
    if (mIsInit) return;
    mIsInit = true;
    OnInit();
}

void LifeCycleBehaviour::Start() {
    CallInit();
    mIsShow = gameObject().activeSelf();
    if (mIsShow) OnShow();
}

void LifeCycleBehaviour::Show() {
    if (mIsShow) engine::Log::Warning("BaseSceneUI " + name() + " Show Again");
    gameObject().SetActive(true);
    mIsShow = true;
    OnShow();
}

void LifeCycleBehaviour::Hide() {
    gameObject().SetActive(false);
    mIsShow = false;
    OnHide();
}
