#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

// A scrolling area: dragging inside the viewport moves the content along the allowed axes;
// released, the content keeps its speed and slows down (inertia), and an elastic area springs
// back inside its bounds. The viewport (this object unless set) should carry a RectMask2D and
// the content should be its child. Drags started on a button inside scroll the area (the
// button is released without a click).
//
// normalizedPosition: x 0 shows the content's left edge, 1 its right edge; y 0 its bottom,
// 1 its top. Along an axis where the content fits in the viewport the position is 0.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    void LateUpdate() override;

    // Null once destroyed. Kept by id: a list whose content goes first stops scrolling.
    RectTransform* content() const;
    // A child of the viewport.
    void SetContent(RectTransform* content);
    RectTransform& viewport() const;
    // Null: this object's own rectangle.
    void SetViewport(RectTransform* viewport);
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds to spring most of the way back
    bool inertia = true;
    float decelerationRate = 0.135f;  // speed kept after one second
    float scrollSensitivity = 20;   // canvas units per wheel step

    glm::vec2 velocity() const { return mVelocity; }
    void SetVelocity(glm::vec2 v) { mVelocity = v; }
    void StopMovement() { mVelocity = {0, 0}; }
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    // Fires with normalizedPosition whenever the content moves.
    UiEvent<glm::vec2>& onValueChanged() { return mOnValueChanged; }
    bool isDragging() const { return mDragging; }

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

private:
    struct Bounds {
        glm::vec2 min, max;
    };
    // The content's rectangle and the viewport's, in the viewport's units.
    Bounds ContentBounds() const;
    Bounds ViewBounds() const;
    // How far the content must move to sit inside its bounds (0 when it does).
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    bool PointerToViewport(const PointerEventData& event, glm::vec2& local) const;

    std::uint64_t mContent = 0;   // instance ids
    std::uint64_t mViewport = 0;
    glm::vec2 mVelocity{0};
    glm::vec2 mPointerStart{0};
    glm::vec2 mContentStart{0};
    glm::vec2 mPrevPosition{0};
    bool mDragging = false;
    UiEvent<glm::vec2> mOnValueChanged;
};

} // namespace engine
