/*
 * Clamps a group's alpha and decides whether an object's controls may react by walking from it up
 * to the root.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InterfaceRole.h"

#include <algorithm>

namespace engine {

void CanvasGroup::SetAlpha(float alpha) { mAlpha = std::clamp(alpha, 0.0f, 1.0f); }

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (InterfaceRoleOf(*c) != InterfaceRole::Group) continue;
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            if (!group->enabled() || group->IsDestroying()) continue;
            // Tested before ignoreParentGroups(), so a group that is off itself refuses even when
            // it ignores its parents.
            if (!group->interactable()) return false;
            if (group->ignoreParentGroups()) return true;
        }
    }
    return true;
}

} // namespace engine
