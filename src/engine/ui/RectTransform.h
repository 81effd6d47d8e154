#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace engine {

class Canvas;

// Where an interface object sits within its parent's rectangle, in canvas units (y up).
//
// The anchors are fractions of the parent's rectangle (0,0 its lower-left, 1,1 its upper-right);
// with both anchors equal the object keeps its size, with them apart it stretches with the
// parent by sizeDelta more than the anchors' span. The pivot is the fraction of the object's
// own rectangle that sits at the anchored position, and the point it scales and turns about.
//
// The anchored position is the x and y of the object's Transform::localPosition: the offset of
// the pivot from the anchors' reference point (the anchors' box, taken at the pivot's
// fractions). So position tweens move interface objects as they move scene objects, and
// the transform's local scale and z rotation apply about the pivot.
//
// Children draw in sibling order, later ones on top (Transform::SetSiblingIndex).
class RectTransform : public Component {
public:
    const glm::vec2& anchorMin() const { return mAnchorMin; }
    const glm::vec2& anchorMax() const { return mAnchorMax; }
    void SetAnchorMin(const glm::vec2& a) { mAnchorMin = a; }
    void SetAnchorMax(const glm::vec2& a) { mAnchorMax = a; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        mAnchorMin = min;
        mAnchorMax = max;
    }
    const glm::vec2& pivot() const { return mPivot; }
    void SetPivot(const glm::vec2& p) { mPivot = p; }
    // Size beyond the anchors' span, canvas units: the whole size when the anchors meet.
    const glm::vec2& sizeDelta() const { return mSizeDelta; }
    void SetSizeDelta(const glm::vec2& s) { mSizeDelta = s; }
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& p);

    // Lower-left and upper-right corners relative to the anchors' corners.
    glm::vec2 offsetMin() const { return anchoredPosition() - mSizeDelta * mPivot; }
    glm::vec2 offsetMax() const { return anchoredPosition() + mSizeDelta * (glm::vec2(1) - mPivot); }
    void SetOffsets(const glm::vec2& min, const glm::vec2& max);
    // Anchors on the parent's corners, no offsets: the object covers its parent.
    void StretchToParent();
    // Gives the object this size under its current anchors (parent size as it is now).
    void SetSize(const glm::vec2& size);

    // The object's rectangle in its own units, relative to the pivot.
    Rect rect() const;
    // The rectangle of the parent (or the canvas, or the screen) this object is laid out in.
    glm::vec2 ParentSize() const;

    // From this object's units (pivot at 0,0) to screen pixels (origin bottom-left, y up).
    glm::mat3 LocalToScreen() const;
    // Corners in screen pixels: lower-left, lower-right, upper-right, upper-left.
    void GetScreenCorners(glm::vec2 (&corners)[4]) const;
    // The smallest screen rectangle holding the corners.
    Rect ScreenRect() const;
    glm::vec2 ScreenCenter() const;
    // A screen point in this object's units; false when the object is scaled flat.
    bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // The canvas this object is drawn on (the nearest up the hierarchy), or null.
    Canvas* canvas() const;
    // Set by a canvas on its own object: the canvas then places this rectangle on the screen.
    Canvas* ownCanvas() const { return mOwnCanvas; }

    // --- Layout math shared with the canvas's per-frame pass. ---
    // This object's rectangle when its parent's is `parentSize`.
    Rect RectIn(glm::vec2 parentSize) const;
    // From this object's units to its parent's, given the parent's rectangle.
    glm::mat3 LocalToParent(const Rect& parentRect) const;

private:
    friend class Canvas;

    glm::vec2 mAnchorMin{0.5f, 0.5f};
    glm::vec2 mAnchorMax{0.5f, 0.5f};
    glm::vec2 mPivot{0.5f, 0.5f};
    glm::vec2 mSizeDelta{100, 100};
    Canvas* mOwnCanvas = nullptr;
};

// The interface rectangle of an object, or null when it has none.
RectTransform* RectOf(const Transform& transform);

// Where a 3D object below an interface rectangle sits on its canvas: the local matrices of the
// object and of the plain objects above it, then the rectangle's place in canvas units (x, y as
// laid out; depth keeps the rectangle's scale, so models keep their proportions). Depth grows
// away from the viewer, as for scene cameras.
glm::mat4 InterfacePlacement(const Transform& transform);

// 2D affine helpers over 3x3 matrices (column vectors, homogeneous z = 1).
glm::mat3 Affine2(glm::vec2 translation, float radians, glm::vec2 scale);
glm::vec2 ApplyAffine(const glm::mat3& m, glm::vec2 p);

} // namespace engine
