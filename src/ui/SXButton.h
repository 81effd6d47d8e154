#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class RectTransform;
}

// A button that shrinks while pressed and, besides clicks, reports long presses, repeated
// ticks while a long press lasts, and (in double-click mode) double clicks only. A press that
// became a long press ends without a click.
class SXButton : public engine::Button {
public:
    engine::UiEvent<>& onClick() { return Button::onClick(); }
    engine::UiEvent<>& onLongPress() { return m_onLongPress; }
    engine::UiEvent<>& onLongPressTick() { return m_onLongPressTick; }
    engine::UiEvent<>& OnDoubleClick() { return m_onDoubleClick; }

    // Seconds between two long-press ticks.
    float mLongPresssInterval = 0.1f;
    // When set, only double clicks are reported.
    bool mEnableDoubleClick = false;
    // Seconds of pressing that make a long press.
    float my_longPressTime = 0.6f;
    // Scale while pressed, and the seconds to shrink and to grow back (counted in fixed steps).
    float _downScale = 0.9f;
    float _downDuration = 0.2f;
    float _upDuration = 0.15f;

    // Press state, in game seconds (Time::time()).
    bool my_isStartPress = false;
    float my_curPointDownTime = 0;
    bool my_longPressTrigger = false;
    float mLongProcessInvokeTime = 0;  // the last long-press tick; 0: none yet

    // The control's own rectangle, looked up on first use.
    engine::RectTransform* RectTransform();

    // Fires onClick when active and interactable.
    void Press();

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerExit(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& event) override;
    void OnSubmit() override;
    void OnDisable() override;
    void Update() override;

private:
    bool ActiveAndInteractable() const;
    void StartScale(float from, float to, float duration);
    void StepScale();
    void SetScale(float scale);

    engine::UiEvent<> m_onLongPress;
    engine::UiEvent<> m_onLongPressTick;
    engine::UiEvent<> m_onDoubleClick;
    engine::RectTransform* _rectTransform = nullptr;

    // The release being clicked had become a long press: that click is swallowed.
    bool mReleasedFromLongPress = false;
    // The running scale animation: begin → end over duration, t advanced by fixed steps.
    bool mScaling = false;
    float mScaleFrom = 1;
    float mScaleTo = 1;
    float mScaleDuration = 0;
    float mScaleT = 0;
};
