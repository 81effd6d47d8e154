#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control that reports clicks. onClick fires on a click of the pointer (released over the
// button that took the press) and on submit, while the button is interactable;
// lastClickCount() says whether that click was a single (1), double (2), ... click.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UiEvent<>& onClick() { return mOnClick; }
    int lastClickCount() const { return mLastClickCount; }

    // Fires onClick when active and interactable (what a click and a submit do).
    void Press();

    void OnPointerClick(PointerEventData& event) override;
    // Press(), and the pressed look for the fade duration.
    void OnSubmit() override;

protected:
    void SetLastClickCount(int count) { mLastClickCount = count; }

private:
    UiEvent<> mOnClick;
    int mLastClickCount = 0;
};

} // namespace engine
