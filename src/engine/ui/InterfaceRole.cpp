/*
 * Sorts a component into one interface role and stores the answer on the component, so later calls
 * return it without repeating the type tests.
 */
#include "engine/ui/InterfaceRole.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

InterfaceRole InterfaceRoleOf(const Component& c) {
    if (auto kept = static_cast<InterfaceRole>(c.cachedKind()); kept != InterfaceRole::Unknown) return kept;
    InterfaceRole role = InterfaceRole::Other;
    // The first match wins, so a component that fits several tests takes the earliest role. One
    // that fits none stays Other, which is stored too and so is not tested again.
    if (dynamic_cast<const RectTransform*>(&c)) role = InterfaceRole::Rect;
    else if (dynamic_cast<const Canvas*>(&c)) role = InterfaceRole::NestedCanvas;
    else if (dynamic_cast<const CanvasGroup*>(&c)) role = InterfaceRole::Group;
    else if (dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(&c)) role = InterfaceRole::Layout;
    else if (dynamic_cast<const RectMask2D*>(&c)) role = InterfaceRole::Mask;
    else if (dynamic_cast<const MeshRenderer*>(&c)) role = InterfaceRole::Model;
    else if (dynamic_cast<const Graphic*>(&c)) role = InterfaceRole::Graphic;
    c.SetCachedKind(static_cast<std::uint8_t>(role));
    return role;
}

} // namespace engine
