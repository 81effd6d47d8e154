#pragma once

#include "engine/core/Component.h"
#include "engine/render/TextAnchor.h"

#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

// Space kept inside a rectangle's edges, canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// Overrides what a layout group reads of one child. Values below 0 are unset: the child's
// graphic's preferred size, or else its current size, is used.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;  // the group leaves this child where it is
    glm::vec2 preferredSize{-1, -1};
    glm::vec2 flexibleSize{-1, -1};  // share of the free space when the group expands children
};

// Places the active children of its object one after another along one axis, in sibling
// order, inside the padding and `spacing` apart; the block of children lines up in the
// object's rectangle by childAlignment. Runs in the canvas's layout pass, every frame, before
// the children are placed, and sets their anchors to the top-left corner.
//
// A child keeps its own size unless the group controls that axis: then it gets its preferred
// size (LayoutElement, else its graphic's), and with force-expand it also takes a share of the
// free space (its flexible size, 1 by default) and the full cross size. Child scales are not
// taken into account: a child scaled along the axis still takes its unscaled length.
class HorizontalOrVerticalLayoutGroup : public Component {
public:
    RectOffset padding() const { return mPadding; }
    void SetPadding(const RectOffset& padding) { mPadding = padding; }
    float spacing() const { return mSpacing; }
    void SetSpacing(float spacing) { mSpacing = spacing; }
    TextAnchor childAlignment() const { return mAlignment; }
    void SetChildAlignment(TextAnchor alignment) { mAlignment = alignment; }
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    virtual bool isVertical() const = 0;
    // Positions and sizes the children inside `ownSize` (the object's rectangle size).
    void ArrangeChildren(glm::vec2 ownSize);
    // The length the children and padding take along the axis, and the widest across it.
    glm::vec2 PreferredSize() const;

    // The size a layout group reads of a child: LayoutElement, then its graphic, then its rect.
    static glm::vec2 PreferredSizeOf(const RectTransform& child);

private:
    RectOffset mPadding;
    float mSpacing = 0;
    TextAnchor mAlignment = TextAnchor::UpperLeft;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    bool isVertical() const override { return true; }
};

// Clips what its object's children draw to its rectangle, and the pointer with it (a scroll
// area's viewport). Clips nest: a child draws in the common part of all clips above it.
class RectMask2D : public Component {};

} // namespace engine
