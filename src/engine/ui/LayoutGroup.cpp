/*
 * Measures and places the children of a layout group along one axis. Both jobs pick children by
 * the same test and read preferred sizes by the same rule, which goes down into nested groups.
 * Placing takes two passes: the first adds up lengths to find the free space, the second moves a
 * pen from child to child and writes their anchors, size and position. Axis 0 is x and 1 is y, so
 * one body of code serves rows and columns.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// rt is written before the ignoreLayout test, so use it only when the result is true.
bool TakesPart(const Transform& child, RectTransform*& rt) {
    const GameObject& o = child.gameObject();
    if (!o.activeSelf() || o.IsDestroying()) return false;
    rt = o.GetComponent<RectTransform>();
    if (!rt) return false;
    auto* element = o.GetComponent<LayoutElement>();
    return !(element && element->enabled() && element->ignoreLayout);
}

float FlexibleOf(const RectTransform& child, int axis) {
    auto* element = child.gameObject().GetComponent<LayoutElement>();
    // Zero counts as set and gives the child no share; a negative value falls back to 1.
    if (element && element->enabled() && element->flexibleSize[axis] >= 0) return element->flexibleSize[axis];
    return 1;
}

} // namespace

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSizeOf(const RectTransform& child) {
    // Point anchors need no walk up the parents.
    glm::vec2 size = child.anchorMin() == child.anchorMax() ? child.sizeDelta() : child.rect().size();
    glm::vec2 graphic{-1, -1};
    if (auto* g = child.gameObject().GetComponent<Graphic>(); g && g->enabled()) graphic = g->PreferredSize();
    // An enabled group on the child replaces its graphic's size, and measures its own children in
    // turn.
    if (auto* group = child.gameObject().GetComponent<HorizontalOrVerticalLayoutGroup>(); group && group->enabled())
        graphic = group->PreferredSize();
    auto* element = child.gameObject().GetComponent<LayoutElement>();
    for (int axis = 0; axis < 2; ++axis) {
        // Each axis is chosen alone, so an element may fix the width while the graphic still gives
        // the height.
        if (element && element->enabled() && element->preferredSize[axis] >= 0) size[axis] = element->preferredSize[axis];
        else if (graphic[axis] >= 0) size[axis] = graphic[axis];
    }
    return size;
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const int axis = isVertical() ? 1 : 0, cross = 1 - axis;
    float length = 0, widest = 0;
    int count = 0;
    for (Transform* child : transform().children()) {
        RectTransform* rt = nullptr;
        if (!TakesPart(*child, rt)) continue;
        bool controlsAxis = axis == 0 ? childControlWidth : childControlHeight;
        bool controlsCross = cross == 0 ? childControlWidth : childControlHeight;
        glm::vec2 preferred = PreferredSizeOf(*rt);
        glm::vec2 own = rt->rect().size();
        length += controlsAxis ? preferred[axis] : own[axis];
        widest = std::max(widest, controlsCross ? preferred[cross] : own[cross]);
        ++count;
    }
    // The lower limit keeps an empty group from subtracting one spacing.
    length += mSpacing * static_cast<float>(std::max(count - 1, 0));
    glm::vec2 out;
    out[axis] = length + static_cast<float>(axis == 0 ? mPadding.horizontal() : mPadding.vertical());
    out[cross] = widest + static_cast<float>(cross == 0 ? mPadding.horizontal() : mPadding.vertical());
    return out;
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren(glm::vec2 ownSize) {
    const int axis = isVertical() ? 1 : 0, cross = 1 - axis;
    const bool controlAxis = axis == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    const bool expandAxis = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;
    const glm::vec2 padMin{static_cast<float>(mPadding.left), static_cast<float>(mPadding.top)};
    const glm::vec2 inner = ownSize - glm::vec2(mPadding.horizontal(), mPadding.vertical());

    // First the lengths, to know the free space.
    float used = 0, flexTotal = 0;
    int count = 0;
    for (Transform* child : transform().children()) {
        RectTransform* rt = nullptr;
        if (!TakesPart(*child, rt)) continue;
        used += controlAxis ? PreferredSizeOf(*rt)[axis] : rt->RectIn(ownSize).size()[axis];
        flexTotal += FlexibleOf(*rt, axis);
        ++count;
    }
    if (count == 0) return;
    used += mSpacing * static_cast<float>(count - 1);
    // When the children are too long the free space is zero, so they run past the end instead of
    // shrinking.
    float free = std::max(inner[axis] - used, 0.0f);
    bool share = controlAxis && expandAxis && flexTotal > 0;

    // The arithmetic takes anchors as numbered row by row, three to a row: 5 gives {1, 0.5}, the
    // right edge at mid-height.
    int anchor = static_cast<int>(mAlignment);
    // Fractions along x (0 left) and down y (0 top) where the block lines up.
    glm::vec2 align{static_cast<float>(anchor % 3) * 0.5f, static_cast<float>(anchor / 3) * 0.5f};
    // Shared free space goes into the children's lengths, so the block then starts right at the
    // padding.
    float pen = share ? 0 : free * align[axis];

    auto place = [&](RectTransform& rt) {
        // The size must be read before the anchors change below, because it can depend on them.
        glm::vec2 size = rt.RectIn(ownSize).size();
        glm::vec2 preferred = (controlAxis || controlCross) ? PreferredSizeOf(rt) : size;
        // With 60 free and flexible sizes 1 and 2, the children gain 20 and 40.
        if (controlAxis) size[axis] = preferred[axis] + (share ? free * FlexibleOf(rt, axis) / flexTotal : 0);
        if (controlCross) size[cross] = expandCross ? inner[cross] : preferred[cross];
        float crossPos = (inner[cross] - size[cross]) * align[cross];
        // Distances from the top-left corner, x right and y down.
        glm::vec2 fromTopLeft;
        fromTopLeft[axis] = padMin[axis] + pen;
        fromTopLeft[cross] = padMin[cross] + crossPos;
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetSizeDelta(size);
        glm::vec2 p = rt.pivot();
        // The position is that of the pivot, with y up: a 100 by 40 child at {10, 5} with a
        // centred pivot gets {60, -25}.
        rt.SetAnchoredPosition({fromTopLeft.x + size.x * p.x, -fromTopLeft.y - size.y * (1 - p.y)});
        pen += size[axis] + mSpacing;
    };
    const auto& children = transform().children();
    // Reversing changes only the order of the children; the pen still starts at the same end.
    if (reverseArrangement) {
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            RectTransform* rt = nullptr;
            if (TakesPart(**it, rt)) place(*rt);
        }
    } else {
        for (Transform* child : children) {
            RectTransform* rt = nullptr;
            if (TakesPart(*child, rt)) place(*rt);
        }
    }
}

} // namespace engine
