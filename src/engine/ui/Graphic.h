#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class RectTransform;
class ScreenBatch;
class Texture;

// What a graphic needs to draw itself: where its units land on the screen and how opaque the
// canvas groups above it make it.
struct UiDrawContext {
    ScreenBatch& batch;
    const glm::mat3& toScreen;  // the graphic's units to screen pixels
    const Rect& rect;           // the graphic's rectangle in its units
    float alpha;                // multiplies the graphic's own colour alpha
};

// Something an interface object draws: an image, a text. It fills its RectTransform (added
// when missing), tinted by its colour and by the tint its control's look sets, and with
// raycastTarget it takes the pointer over its rectangle, even where it is transparent.
class Graphic : public Component {
public:
    void Awake() override;

    const glm::vec4& color() const { return mColor; }
    void SetColor(const glm::vec4& color) { mColor = color; }
    // Set by the control this graphic shows (pressed, disabled looks); multiplies the colour.
    const glm::vec4& tint() const { return mTint; }
    void SetTint(const glm::vec4& tint) { mTint = tint; }
    bool raycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool on) { mRaycastTarget = on; }
    RectTransform& rectTransform() const { return *mRect; }

    // Adds the graphic's quads to the batch.
    virtual void Populate(const UiDrawContext& context) = 0;
    // The size the graphic would like, canvas units (layout groups read it); {-1, -1}: none.
    virtual glm::vec2 PreferredSize() const { return {-1, -1}; }

protected:
    // colour × tint × context alpha.
    glm::vec4 FinalColor(const UiDrawContext& context) const;
    // One quad of the graphic's own units (distanceEdge: see ScreenVertex).
    static void AddQuad(const UiDrawContext& context, const Rect& local, const Rect& uv, const glm::vec4& color,
                        const Texture* texture, float distanceEdge = 0);

private:
    RectTransform* mRect = nullptr;
    glm::vec4 mColor{1, 1, 1, 1};
    glm::vec4 mTint{1, 1, 1, 1};
    bool mRaycastTarget = true;
};

} // namespace engine
