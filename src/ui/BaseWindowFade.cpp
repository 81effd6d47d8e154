/*
 * Gives a window its canvas group and fades that group's opacity, at once or over time.
 */
#include "engine/core/GameObject.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/BaseWindow.h"

void BaseWindow::TakeCanvasGroup() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
}

engine::Tween BaseWindow::Fade(float to, float seconds) {
    // The accessors capture the group rather than the window. A fade to 1 that starts at 0.3
    // covers only the remaining 0.7.
    engine::CanvasGroup* group = canvasGroup;
    if (!group) return {};
    return engine::DOTo([group] { return group->alpha(); }, [group](float alpha) { group->SetAlpha(alpha); }, to,
                        seconds)
        .SetTarget(*group);
}

void BaseWindow::SetAlphaNow(float alpha) {
    if (canvasGroup) canvasGroup->SetAlpha(alpha);
}
