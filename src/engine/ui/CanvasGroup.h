#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and gates a whole interface subtree: alpha multiplies every graphic below it,
// interactable gates every control below it, and with blocksRaycasts off the pointer passes
// through the subtree to whatever lies behind. ignoreParentGroups starts afresh from here.
class CanvasGroup : public Component {
public:
    float alpha() const { return mAlpha; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);
    bool interactable() const { return mInteractable; }
    void SetInteractable(bool on) { mInteractable = on; }
    bool blocksRaycasts() const { return mBlocksRaycasts; }
    void SetBlocksRaycasts(bool on) { mBlocksRaycasts = on; }
    bool ignoreParentGroups() const { return mIgnoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { mIgnoreParentGroups = on; }

    // Whether controls on `object` may react: no enabled group above it (itself included)
    // has interactable off, up to the first group that ignores its parents.
    static bool AllowsInteraction(const GameObject& object);

private:
    float mAlpha = 1;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
    bool mIgnoreParentGroups = false;
};

} // namespace engine
