/*
 * Lays out interface rectangles by walking up the parents on request; no result is stored, so each
 * answer follows the hierarchy as it stands at the call. PlacementOf does the main work: it
 * recurses up to an object that owns a canvas, or to the screen, and on the way back multiplies in
 * each level's matrix and sizes its rectangle. Screen corners, hit tests and parent sizes build on
 * that. InterfacePlacement carries the result into 3D for plain objects below a rectangle.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {

// Where an object's units land on the screen, and its rectangle in them.
struct Placement {
    glm::mat3 toScreen;
    Rect rect;
};

// Outside any canvas the screen itself is the parent: pixels, origin bottom-left.
Placement ScreenPlacement() {
    return {glm::mat3(1), Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
}

// Radians about z; a tilt about x or y is not carried into the 2D matrices. A quarter turn has w =
// z = 0.707, which gives atan2(1, 0), or 90 degrees.
float ZRotation(const Transform& t) {
    const glm::quat& q = t.localRotation();
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

Placement PlacementOf(const Transform& t) {
    RectTransform* rt = RectOf(t);
    // The canvas supplies the whole mapping to the screen, so the recursion ends here and no
    // parent above it is read.
    if (rt && rt->ownCanvas()) return {rt->ownCanvas()->LocalToScreen(), rt->rect()};
    Placement parent = t.parent() ? PlacementOf(*t.parent()) : ScreenPlacement();
    if (!rt) {
        // A plain object between interface objects moves and scales what is below it.
        glm::mat3 m = Affine2(glm::vec2(t.localPosition()), ZRotation(t), glm::vec2(t.localScale()));
        // The rectangle passes through unchanged, so children of a plain object anchor to the
        // nearest rectangle above it.
        return {parent.toScreen * m, parent.rect};
    }
    return {parent.toScreen * rt->LocalToParent(parent.rect), rt->RectIn(parent.rect.size())};
}

} // namespace

RectTransform* RectOf(const Transform& transform) { return transform.gameObject().GetComponent<RectTransform>(); }

// Scales, then turns, then moves: with translation (10, 0), a quarter turn and scale (2, 1), the
// point (1, 0) goes to (2, 0), (0, 2) and finally (10, 2).
glm::mat3 Affine2(glm::vec2 translation, float radians, glm::vec2 scale) {
    float c = std::cos(radians), s = std::sin(radians);
    // Columns: x axis, y axis, translation.
    return glm::mat3(glm::vec3(c * scale.x, s * scale.x, 0), glm::vec3(-s * scale.y, c * scale.y, 0),
                     glm::vec3(translation, 1));
}

glm::vec2 ApplyAffine(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1)); }

glm::mat4 InterfacePlacement(const Transform& transform) {
    glm::mat4 below(1);
    for (const Transform* node = &transform; node; node = node->parent()) {
        RectTransform* rt = RectOf(*node);
        if (!rt) {
            glm::mat4 local = glm::translate(glm::mat4(1), node->localPosition()) * glm::mat4_cast(node->localRotation()) *
                              glm::scale(glm::mat4(1), node->localScale());
            below = local * below;
            continue;
        }
        if (rt->ownCanvas()) return below;  // the canvas's centre is the origin
        Canvas* canvas = rt->canvas();
        // Both matrices lead to pixels, so the inverse cancels the canvas's own placement and
        // leaves canvas units. Without a canvas the result stays in pixels.
        glm::mat3 toCanvas = canvas ? glm::inverse(canvas->LocalToScreen()) * rt->LocalToScreen() : rt->LocalToScreen();
        // The geometric mean of the two scales: 2 and 8 give a depth scale of 4. A mirrored axis
        // makes the determinant negative, hence the abs.
        float depthScale = std::sqrt(std::abs(glm::determinant(glm::mat2(toCanvas))));
        glm::mat4 lifted(1);
        lifted[0] = glm::vec4(toCanvas[0].x, toCanvas[0].y, 0, 0);
        lifted[1] = glm::vec4(toCanvas[1].x, toCanvas[1].y, 0, 0);
        lifted[2] = glm::vec4(0, 0, depthScale, 0);
        lifted[3] = glm::vec4(toCanvas[2].x, toCanvas[2].y, 0, 1);
        return lifted * below;
    }
    return below;
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(transform().localPosition()); }

void RectTransform::SetAnchoredPosition(const glm::vec2& p) {
    glm::vec3 local = transform().localPosition();
    // Keeps z, so laying out in 2D does not disturb an object's depth.
    transform().SetLocalPosition({p.x, p.y, local.z});
}

void RectTransform::SetOffsets(const glm::vec2& min, const glm::vec2& max) {
    mSizeDelta = max - min;
    // With stretched anchors, a centred pivot and offsets 10 and -10, sizeDelta is -20 and the
    // position is 10 - 10 = 0: centred and 20 smaller than the parent.
    SetAnchoredPosition(min + mSizeDelta * mPivot);
}

void RectTransform::StretchToParent() {
    mAnchorMin = {0, 0};
    mAnchorMax = {1, 1};
    mSizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetSize(const glm::vec2& size) {
    // Takes off what the anchors already span: for 300 across a 400 parent with anchors 0 and 1,
    // sizeDelta is -100.
    mSizeDelta = size - ParentSize() * (mAnchorMax - mAnchorMin);
}

Rect RectTransform::RectIn(glm::vec2 parentSize) const {
    glm::vec2 size = parentSize * (mAnchorMax - mAnchorMin) + mSizeDelta;
    return {-size.x * mPivot.x, -size.y * mPivot.y, size.x, size.y};
}

glm::mat3 RectTransform::LocalToParent(const Rect& parentRect) const {
    glm::vec2 reference = mAnchorMin + (mAnchorMax - mAnchorMin) * mPivot;
    // The parent's pivot is its origin, so its lower-left corner must be added. Anchors at (1, 1)
    // in a rectangle from (-200, -100) sized 400 by 200 meet at (200, 100).
    glm::vec2 pivotInParent = parentRect.min() + parentRect.size() * reference + anchoredPosition();
    return Affine2(pivotInParent, ZRotation(transform()), glm::vec2(transform().localScale()));
}

glm::vec2 RectTransform::ParentSize() const {
    if (mOwnCanvas) return mOwnCanvas->size();
    const Transform* parent = transform().parent();
    return parent ? PlacementOf(*parent).rect.size() : ScreenPlacement().rect.size();
}

Rect RectTransform::rect() const {
    if (mOwnCanvas) {
        glm::vec2 size = mOwnCanvas->size();
        // A canvas's rectangle is centred on its origin whatever mPivot and the anchors say.
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    return RectIn(ParentSize());
}

glm::mat3 RectTransform::LocalToScreen() const { return PlacementOf(transform()).toScreen; }

void RectTransform::GetScreenCorners(glm::vec2 (&corners)[4]) const {
    Placement p = PlacementOf(transform());
    const Rect& r = p.rect;
    corners[0] = ApplyAffine(p.toScreen, {r.xMin(), r.yMin()});
    corners[1] = ApplyAffine(p.toScreen, {r.xMax(), r.yMin()});
    corners[2] = ApplyAffine(p.toScreen, {r.xMax(), r.yMax()});
    corners[3] = ApplyAffine(p.toScreen, {r.xMin(), r.yMax()});
}

Rect RectTransform::ScreenRect() const {
    glm::vec2 c[4];
    GetScreenCorners(c);
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return Rect::MinMax(lo, hi);
}

glm::vec2 RectTransform::ScreenCenter() const {
    Placement p = PlacementOf(transform());
    return ApplyAffine(p.toScreen, p.rect.center());
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
    glm::mat3 m = LocalToScreen();
    // A matrix scaled flat has no inverse; `local` is then left unwritten, so callers must check
    // the result first.
    if (std::abs(glm::determinant(m)) < 1e-12f) return false;
    local = ApplyAffine(glm::inverse(m), screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

} // namespace engine
