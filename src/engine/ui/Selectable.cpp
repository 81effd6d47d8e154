/*
 * Shows a control's state on a target graphic. The pointer handlers only set flags; each Update
 * derives the state from them, compares it with the one last shown and calls DoStateTransition on
 * a change. That swaps a sprite at once or sets up a tint fade, which later Updates advance.
 * Clearing mHasShown makes the next Update show the look again without a fade.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Selectable::Awake() {
    // A target chosen before Awake is kept.
    if (!mTarget) SetTargetGraphic(gameObject().GetComponent<Graphic>());
}

Graphic* Selectable::targetGraphic() const {
    Scene* scene = Scene::Current();
    if (!scene || mTarget == 0) return nullptr;
    Component* c = scene->FindComponent(mTarget);
    return c && !c->IsDestroying() ? static_cast<Graphic*>(c) : nullptr;
}

void Selectable::OnEnable() { mHasShown = false; }

void Selectable::OnDisable() {
    mPointerInside = mPointerDown = false;
    mForcedPressLeft = 0;
    // Must run while mShown and mHasShown still describe the old look. With mHasShown already
    // cleared, a sprite swap would take the pressed picture for the normal one and keep it.
    DoStateTransition(SelectionState::Normal, true);
    mHasShown = false;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    mTarget = graphic ? graphic->InstanceId() : 0;
    auto* image = dynamic_cast<Image*>(graphic);
    mNormalSprite = image ? image->sprite() : nullptr;
    // The new graphic has not been given the current look yet, even if the state stays the same.
    mHasShown = false;
}

void Selectable::SetInteractable(bool on) { mInteractable = on; }

bool Selectable::IsInteractable() const {
    return mInteractable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A held press needs the pointer inside: sliding off returns the look to normal, and sliding
    // back before release shows it pressed again.
    if (mForcedPressLeft > 0 || (mPointerDown && mPointerInside)) return SelectionState::Pressed;
    if (mPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// The longer time wins: asking for 0.1 with 0.3 left keeps 0.3.
void Selectable::ShowPressedFor(float seconds) { mForcedPressLeft = std::max(mForcedPressLeft, seconds); }

void Selectable::Update() {
    float dt = Time::unscaledDeltaTime();
    if (mForcedPressLeft > 0) mForcedPressLeft = std::max(0.0f, mForcedPressLeft - dt);
    SelectionState state = currentSelectionState();
    if (!mHasShown || state != mShown) {
        DoStateTransition(state, !mHasShown);
        // Set after the transition, which reads mShown as the look being left.
        mShown = state;
        mHasShown = true;
    }
    if (mFadeTime < mFadeLength) {
        mFadeTime = std::min(mFadeTime + dt, mFadeLength);
        float k = mFadeLength > 0 ? mFadeTime / mFadeLength : 1;
        // With a 0.1 fade and 0.025 gone, k is 0.25, so a channel going from 1 to 0.78 stands at
        // 0.945.
        if (Graphic* target = targetGraphic()) target->SetTint(mFadeFrom + (mFadeTo - mFadeFrom) * k);
    }
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Graphic* target = targetGraphic();
    if (!target) return;
    if (mTransition == Transition::ColorTint) {
        glm::vec4 to = state == SelectionState::Pressed       ? mColors.pressedColor
                       : state == SelectionState::Highlighted ? mColors.highlightedColor
                       : state == SelectionState::Disabled    ? mColors.disabledColor
                                                              : mColors.normalColor;
        // Scales alpha as well: a multiplier of 2 turns a disabled alpha of 0.5 into 1.
        to *= mColors.colorMultiplier;
        // Starting from the tint on screen lets a fade cut short by a new state go on without a
        // jump.
        mFadeFrom = target->tint();
        mFadeTo = to;
        mFadeTime = 0;
        mFadeLength = instant ? 0 : mColors.fadeDuration;
        if (mFadeLength <= 0) target->SetTint(to);
    } else if (mTransition == Transition::SpriteSwap) {
        auto* image = dynamic_cast<Image*>(target);
        if (!image) return;
        // The picture shown while normal, as the game last set it.
        if (mShown == SelectionState::Normal || !mHasShown) mNormalSprite = image->sprite();
        const Sprite* s = state == SelectionState::Pressed       ? mSprites.pressedSprite
                          : state == SelectionState::Highlighted ? mSprites.highlightedSprite
                          : state == SelectionState::Disabled    ? mSprites.disabledSprite
                                                                 : nullptr;
        // A look without its own picture falls back to the normal one, which is also how the
        // normal state restores it.
        image->SetSprite(s ? s : mNormalSprite);
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    mPointerDown = true;
    // A press may come without an enter before it, as with touch, and must still show as pressed.
    mPointerInside = true;
}

void Selectable::OnPointerUp(PointerEventData&) { mPointerDown = false; }

void Selectable::OnPointerEnter(PointerEventData&) { mPointerInside = true; }

void Selectable::OnPointerExit(PointerEventData&) { mPointerInside = false; }

} // namespace engine
