/*
 * Shows an amount as a floating text for a limited time. SetData writes the text, picks the icon
 * by type, keeps the parent and starts a countdown that Update runs on frame time. At zero,
 * ClearData recycles the object and reports to the parent.
 */
#include "game/scene/FxEarnProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "framework/pool/ObjectPool.h"
#include "framework/util/Util.h"
#include "engine/render/Texture.h"
#include "game/model/DataMgr.h"

namespace Gyrell {

void FxEarnProxy::Awake() {
    if (!txtEarn)
        if (engine::Transform* child = transform().Find(kTextChildName))
            txtEarn = child->gameObject().GetComponent<engine::TextMesh>();
}

const std::string& FxEarnProxy::Text() const {
    static const std::string kEmpty;
    return txtEarn ? txtEarn->text() : kEmpty;
}

void FxEarnProxy::SetData(double gain, IFlyTxtParent* clearAction) {
    // Without an enabled data manager, decimals stay off.
    bool showDecimal = DataMgr::IsEnabled() && DataMgr::Instance()->mShowDecimal;
    SetData(gain, clearAction, static_cast<int>(FxEarnType::Default), showDecimal);
}

void FxEarnProxy::SetData(double gain, IFlyTxtParent* clearAction, int fxEarnType, bool showDecimal) {
    const DataMgr* dataMgr = DataMgr::IsEnabled() ? DataMgr::Instance() : nullptr;
    auto showImage = [this](bool show, const engine::Texture* sprite) {
        if (!mImg) return;
        mImg->gameObject().SetActive(show);
        if (show && sprite) mImg->material().SetMainTexture(sprite);
    };
    const char* prefix = nullptr;
    switch (static_cast<FxEarnType>(fxEarnType)) {
    // Default leaves mImg as it stands, neither shown nor hidden.
    case FxEarnType::Default: prefix = mPreStr.c_str(); break;
    case FxEarnType::Gold:
        showImage(true, dataMgr ? dataMgr->Sprite_Coin : nullptr);
        prefix = mPreStr.c_str();
        break;
    case FxEarnType::Silver:
        showImage(true, dataMgr ? dataMgr->Sprite_Silver : nullptr);
        prefix = mPreStr.c_str();
        break;
    case FxEarnType::Damage:
        showImage(false, nullptr);
        prefix = "-";
        break;
    case FxEarnType::HP:
        showImage(false, nullptr);
        prefix = "+";
        // HP shows decimals whatever the caller passed.
        showDecimal = true;
        break;
    }
    // A type outside the enum leaves prefix null: the text stays unchanged, but the countdown
    // still starts.
    if (prefix && txtEarn) {
        mText.assign(prefix);
        mText += Util::ShortStr(gain, showDecimal);
        txtEarn->SetText(mText);
    }
    OnClear = clearAction;
    gameObject().SetActive(true);
    // Calling SetData on a text already showing restarts the full time.
    mClearLeft = kShowSeconds;
    mClearTimerRunning = true;
}

void FxEarnProxy::Update() {
    if (!mClearTimerRunning) return;
    mClearLeft -= engine::Time::deltaTime();
    if (mClearLeft <= 0) ClearData();
}

void FxEarnProxy::ClearData() {
    mClearTimerRunning = false;
    ObjectPool::Instance().Recycle(gameObject(), true);
    // OnClear is emptied before the call, so a ClearData reached from inside HideEarn can't notify
    // the parent twice.
    if (IFlyTxtParent* parent = OnClear) {
        OnClear = nullptr;
        parent->HideEarn(*this);
    }
}

} // namespace Gyrell
