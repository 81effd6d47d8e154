/*
 * Adds press scaling, long presses and double clicks to the plain button by keeping its own press
 * state. Pointer down starts that state, Update turns a held press into a long press with ticks,
 * and release or leaving ends it. Scaling runs beside this: the pointer handlers only set up an
 * animation, which Update advances.
 */
#include "ui/SXButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

engine::RectTransform* SXButton::RectTransform() {
    if (!_rectTransform) _rectTransform = gameObject().GetComponent<engine::RectTransform>();
    return _rectTransform;
}

bool SXButton::ActiveAndInteractable() const { return isActiveAndEnabled() && IsInteractable(); }

void SXButton::Press() {
    if (!ActiveAndInteractable()) return;
    engine::Log::Info("OnPress");
    onClick().Invoke();
}

void SXButton::OnPointerDown(engine::PointerEventData& event) {
    Selectable::OnPointerDown(event);
    my_curPointDownTime = engine::Time::time();
    mLongProcessInvokeTime = 0;
    my_longPressTrigger = false;
    mReleasedFromLongPress = false;
    my_isStartPress = true;
    if (ActiveAndInteractable()) StartScale(1, _downScale, _downDuration);
}

void SXButton::OnPointerUp(engine::PointerEventData& event) {
    Selectable::OnPointerUp(event);
    // The click of this release comes after it and must still see the long press.
    mReleasedFromLongPress = my_longPressTrigger;
    my_isStartPress = false;
    my_longPressTrigger = false;
    // Starts from the scale reached so far, so a quick release does not jump: let go at 0.95, it
    // grows from 0.95 to 1.
    if (ActiveAndInteractable()) StartScale(transform().localScale().x, 1, _upDuration);
}

void SXButton::OnPointerExit(engine::PointerEventData& event) {
    Selectable::OnPointerExit(event);
    my_isStartPress = false;
    my_longPressTrigger = false;
    if (ActiveAndInteractable()) StartScale(transform().localScale().x, 1, _upDuration);
}

void SXButton::OnPointerClick(engine::PointerEventData& event) {
    const bool wasLongPress = mReleasedFromLongPress;
    // Cleared before the checks, so the mark is used up by this one click even when the click is
    // dropped.
    mReleasedFromLongPress = false;
    if (!ActiveAndInteractable() || wasLongPress) return;
    SetLastClickCount(event.clickCount);
    if (!mEnableDoubleClick) {
        onClick().Invoke();
    } else if (event.clickCount == 2) {
        m_onDoubleClick.Invoke();
    }
}

void SXButton::OnSubmit() {
    Press();
    // Asked again after Press, since a click listener may have switched the button off.
    if (ActiveAndInteractable()) ShowPressedFor(colors().fadeDuration);
}

void SXButton::OnDisable() {
    Selectable::OnDisable();
    // A disabled control gets no more updates to finish the animation, so full size is set at
    // once.
    mScaling = false;
    SetScale(1);
}

void SXButton::Update() {
    Selectable::Update();
    StepScale();
    if (!ActiveAndInteractable()) return;
    const float now = engine::Time::time();
    // Pressed at 10.0 with the default 0.6, this fires on the first frame after 10.6, and once per
    // press because my_isStartPress is cleared.
    if (my_isStartPress && !my_longPressTrigger && now > my_curPointDownTime + my_longPressTime) {
        my_longPressTrigger = true;
        my_isStartPress = false;
        m_onLongPress.Invoke();
    }
    // The first tick comes in the same frame as the long press; later ones wait for the interval.
    if (my_longPressTrigger && (mLongProcessInvokeTime == 0 || now - mLongProcessInvokeTime >= mLongPresssInterval)) {
        mLongProcessInvokeTime = now;
        m_onLongPressTick.Invoke();
    }
}

void SXButton::StartScale(float from, float to, float duration) {
    mScaling = true;
    mScaleFrom = from;
    mScaleTo = to;
    mScaleDuration = duration;
    mScaleT = 0;
}

void SXButton::StepScale() {
    if (!mScaling) return;
    // Tested before the division below, so a duration of 0 goes straight to the target.
    if (mScaleT >= mScaleDuration) {
        SetScale(mScaleTo);
        mScaling = false;
        return;
    }
    const float fraction = std::clamp(mScaleT / mScaleDuration, 0.0f, 1.0f);
    // Half way through a default press this gives 1 + (0.9 - 1) * 0.5 = 0.95.
    SetScale(mScaleFrom + (mScaleTo - mScaleFrom) * fraction);
    // A fixed step per frame, whatever the frame's length: the press feels the same at any rate.
    mScaleT += engine::Time::fixedDeltaTime();
}

void SXButton::SetScale(float scale) { transform().SetLocalScale(glm::vec3(scale)); }
