/*
 * Holds what drawn interface objects share: it makes sure a rectangle component exists, combines
 * the colours, and sends quads, given in the graphic's own units, to the batch in screen pixels.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/ScreenBatch.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    mRect = gameObject().GetComponent<RectTransform>();
    // rectTransform() dereferences this pointer without a test, so it must not be called before
    // Awake has run.
    if (!mRect) mRect = &gameObject().AddComponent<RectTransform>();
}

glm::vec4 Graphic::FinalColor(const UiDrawContext& context) const {
    glm::vec4 c = mColor * mTint;
    c.a *= context.alpha;
    return c;
}

void Graphic::AddQuad(const UiDrawContext& context, const Rect& local, const Rect& uv, const glm::vec4& color,
                      const Texture* texture, float distanceEdge) {
    // The corners go round from the minimum corner, and the uvs below must follow the same order.
    const glm::vec2 corners[4] = {ApplyAffine(context.toScreen, {local.xMin(), local.yMin()}),
                                  ApplyAffine(context.toScreen, {local.xMax(), local.yMin()}),
                                  ApplyAffine(context.toScreen, {local.xMax(), local.yMax()}),
                                  ApplyAffine(context.toScreen, {local.xMin(), local.yMax()})};
    const glm::vec2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}};
    context.batch.AddQuad(corners, uvs, color, texture, distanceEdge);
}

} // namespace engine
