/*
 * Moves a content rectangle under a viewport in response to drags, the wheel, inertia and a
 * spring. Positions are the content's anchored position, while limits are measured in the
 * viewport's units through screen space; CalculateOffset compares the two boxes and returns the
 * correction a proposed move needs. The drag and wheel handlers, SetNormalizedPosition and
 * LateUpdate all finish in SetContentPosition, which holds locked axes and raises the change
 * event. During a drag LateUpdate only measures speed, and after release it spends that speed as
 * coasting or hands it to the spring.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <glm/matrix.hpp>

namespace engine {
namespace {

// How far an elastic area gives when pulled `overStretch` past its edge.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // Keeps the sign of the pull and approaches viewSize without reaching it: 100 past the edge of
    // a 200 view gives (1 - 1 / 1.275) * 200, about 43.
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // Never past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        // Speed left over here would carry the value past the target on the next call.
        velocity = 0;
    }
    return out;
}

} // namespace

namespace {

RectTransform* Resolve(std::uint64_t id) {
    Scene* scene = Scene::Current();
    if (!scene || id == 0) return nullptr;
    Component* c = scene->FindComponent(id);
    // The cast is unchecked: it holds because the ids passed in were taken from RectTransform
    // pointers. A component already being destroyed counts as gone.
    return c && !c->IsDestroying() ? static_cast<RectTransform*>(c) : nullptr;
}

} // namespace

RectTransform* ScrollRect::content() const { return Resolve(mContent); }
void ScrollRect::SetContent(RectTransform* content) { mContent = content ? content->InstanceId() : 0; }
void ScrollRect::SetViewport(RectTransform* viewport) { mViewport = viewport ? viewport->InstanceId() : 0; }

RectTransform& ScrollRect::viewport() const {
    if (RectTransform* v = Resolve(mViewport)) return *v;
    RectTransform* own = gameObject().GetComponent<RectTransform>();
    // Although const, this adds a rectangle to the object when it has none, so a reference can be
    // returned.
    if (!own) own = &gameObject().AddComponent<RectTransform>();
    return *own;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = viewport().rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* content = this->content();
    if (!content) return {{0, 0}, {0, 0}};
    // Goes through the screen, so scale and rotation between the two objects are included. A
    // turned content is measured by the box around its four corners.
    glm::mat3 toView = glm::inverse(viewport().LocalToScreen()) * content->LocalToScreen();
    Rect r = content->rect();
    glm::vec2 c[4] = {ApplyAffine(toView, r.min()), ApplyAffine(toView, {r.xMax(), r.yMin()}), ApplyAffine(toView, r.max()),
                      ApplyAffine(toView, {r.xMin(), r.yMax()})};
    return {glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3])), glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]))};
}

// Judges the content as if already moved by `delta`. With a view from -100 to 100 and content from
// -150 to 80 after the move, offset.x is 20, which closes the gap on the right.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0};
    if (movementType == MovementType::Unrestricted || !content()) return offset;
    Bounds view = ViewBounds(), bounds = ContentBounds();
    glm::vec2 min = bounds.min + delta, max = bounds.max + delta;
    if (horizontal) {
        // Content narrower than the view keeps to its left edge.
        if (min.x > view.min.x || max.x - min.x < view.max.x - view.min.x) offset.x = view.min.x - min.x;
        else if (max.x < view.max.x) offset.x = view.max.x - max.x;
    }
    if (vertical) {
        // Content shorter than the view keeps to its top edge.
        if (max.y < view.max.y || max.y - min.y < view.max.y - view.min.y) offset.y = view.max.y - max.y;
        else if (min.y > view.min.y) offset.y = view.min.y - min.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* content = this->content();
    if (!content) return;
    glm::vec2 current = content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // No move means no event, so a resting list does not call its listeners.
    if (position == current) return;
    content->SetAnchoredPosition(position);
    mOnValueChanged.Invoke(normalizedPosition());
}

glm::vec2 ScrollRect::normalizedPosition() const {
    Bounds view = ViewBounds(), bounds = ContentBounds();
    glm::vec2 out{0};
    for (int axis = 0; axis < 2; ++axis) {
        float spare = (bounds.max[axis] - bounds.min[axis]) - (view.max[axis] - view.min[axis]);
        // Content 500 wide in a 200 view has 300 to spare; with its left edge 150 before the
        // view's, x is 0.5. Without spare length the division is skipped and 0 stands.
        if (spare > 0.0001f) out[axis] = (view.min[axis] - bounds.min[axis]) / spare;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* content = this->content();
    if (!content) return;
    Bounds view = ViewBounds(), bounds = ContentBounds();
    glm::vec2 delta{0};
    for (int axis = 0; axis < 2; ++axis) {
        float spare = (bounds.max[axis] - bounds.min[axis]) - (view.max[axis] - view.min[axis]);
        if (spare <= 0) continue;
        // The inverse of normalizedPosition: 0.5 with 300 to spare puts the content's lower edge
        // 150 before the view's.
        float wantedMin = view.min[axis] - position[axis] * spare;
        delta[axis] = wantedMin - bounds.min[axis];
    }
    SetContentPosition(content->anchoredPosition() + delta);
    // A leftover coast would carry the content away from the position just set.
    mVelocity = {0, 0};
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

bool ScrollRect::PointerToViewport(const PointerEventData& event, glm::vec2& local) const {
    return viewport().ScreenPointToLocal(event.position, local);
}

// A press stops a coasting list at once, before it is known whether a drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { mVelocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    RectTransform* content = this->content();
    // From where the press began, so the content follows the finger exactly.
    if (!content || !viewport().ScreenPointToLocal(event.pressPosition, mPointerStart)) return;
    mContentStart = content->anchoredPosition();
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    RectTransform* content = this->content();
    glm::vec2 local;
    if (!mDragging || !content || !PointerToViewport(event, local)) return;
    // Worked out from the start of the drag and not added up per event, so the content meets the
    // pointer again after being held at an edge. Viewport units serve as anchored units here,
    // which fits a content that is the viewport's unscaled child.
    glm::vec2 position = mContentStart + (local - mPointerStart);
    glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds view = ViewBounds();
        // The offset has just put the content on its edge; this lets it out again by the softened
        // amount. Pulled 100 too far right in a 200 view, offset.x is -100 and the content rests
        // about 43 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.max.x - view.min.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.max.y - view.min.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { mDragging = false; }

void ScrollRect::OnScroll(PointerEventData& event) {
    RectTransform* content = this->content();
    if (!content) return;
    glm::vec2 delta = event.scrollDelta;
    // A vertical-only area turns sideways wheels into its own axis, and the other way round.
    if (vertical && !horizontal) delta = {0, std::abs(delta.x) > std::abs(delta.y) ? delta.x : delta.y};
    if (horizontal && !vertical) delta = {std::abs(delta.y) > std::abs(delta.x) ? delta.y : delta.x, 0};
    // Wheel away from the user shows what is above: the content moves down.
    glm::vec2 position = content->anchoredPosition() + glm::vec2(delta.x, -delta.y) * scrollSensitivity;
    // Only a clamped area is corrected here; an elastic one may overshoot and is drawn back by
    // LateUpdate.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = this->content();
    // Unscaled time keeps lists moving while the game is paused. A zero step must return early,
    // since the drag speed below divides by dt.
    float dt = Time::unscaledDeltaTime();
    if (!content || dt <= 0) return;
    glm::vec2 offset = CalculateOffset({0, 0});
    if (!mDragging && (offset != glm::vec2(0) || mVelocity != glm::vec2(0))) {
        glm::vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = mVelocity[axis];
                // The spring starts from the release speed, so a fling runs on past the edge
                // before it turns back.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                mVelocity[axis] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took.
                mVelocity[axis] *= std::pow(decelerationRate, dt);
                // Decay alone never reaches zero, so speeds under one unit per second are cut off
                // and the list comes to rest.
                if (std::abs(mVelocity[axis]) < 1) mVelocity[axis] = 0;
                position[axis] += mVelocity[axis] * dt;
            } else {
                mVelocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
        SetContentPosition(position);
    }
    glm::vec2 now = content->anchoredPosition();
    if (mDragging && inertia) {
        glm::vec2 measured = (now - mPrevPosition) / dt;
        // Smooths the speed over several frames, so one uneven frame does not decide the fling. At
        // 60 frames per second each frame closes about a sixth of the gap; from a tenth of a
        // second up, the measured speed is taken whole.
        mVelocity += (measured - mVelocity) * std::min(dt * 10, 1.0f);
    }
    mPrevPosition = now;
}

} // namespace engine
