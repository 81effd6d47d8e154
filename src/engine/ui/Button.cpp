/*
 * Stores the click count before firing the event, so a listener that reads lastClickCount() gets
 * the current click's value.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!IsInteractable()) return;
    mOnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& event) {
    mLastClickCount = event.clickCount;
    Press();
}

void Button::OnSubmit() {
    mLastClickCount = 1;
    Press();
    if (IsInteractable()) ShowPressedFor(colors().fadeDuration);
}

} // namespace engine
