/*
 * Turns a sprite, or a flat colour, into quads for the batch. Populate settles the colour, texture
 * and uv once, fits the rectangle to the sprite's proportions when asked, and then emits one quad
 * or hands over to the sliced or filled path. A linear fill of a bordered sprite goes on to the
 * sliced path with a shortened rectangle. Nothing is kept between draws, so a changed setting
 * shows the next time Populate runs.
 */
#include "engine/ui/Image.h"

#include "engine/render/ScreenBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The point of the square [-1, 1]² on its edge in the direction `turns` (0 up, clockwise, one
// turn = 1).
glm::vec2 SquareEdgePoint(float turns) {
    // Dividing by the larger component pushes the circle's point out to the square's edge: 0.125
    // turns gives about (0.71, 0.71), which becomes (1, 1).
    float a = turns * 6.2831853f;
    glm::vec2 d{std::sin(a), std::cos(a)};
    float m = std::max(std::abs(d.x), std::abs(d.y));
    return d / m;
}

} // namespace

void Image::SetFillAmount(float amount) { mFillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!mSprite) return;
    rectTransform().SetSize(mSprite->size / mPixelsPerUnit);
}

glm::vec2 Image::PreferredSize() const {
    if (!mSprite) return {-1, -1};
    return mSprite->size / mPixelsPerUnit;
}

void Image::Populate(const UiDrawContext& context) {
    glm::vec4 color = FinalColor(context);
    const Texture* texture = mSprite ? mSprite->texture : nullptr;
    Rect uv = mSprite ? mSprite->uv : Rect{0, 0, 1, 1};
    if (!mSprite) {
        // Plain colour from the middle of the atlas's white patch: same texture as the sprites.
        if (const Sprite* plain = Sprites::Plain()) {
            texture = plain->texture;
            glm::vec2 c = plain->uv.center();
            // A uv of zero size makes the corners sample one point, so the colour stays flat
            // however the quad is cut or stretched.
            uv = {c.x, c.y, 0, 0};
        }
    }
    Rect rect = context.rect;
    // A sliced image whose sprite has no border falls through to the single stretched quad.
    if (mType == Type::Sliced && mSprite && mSprite->border != glm::vec4(0)) {
        PopulateSliced(context, rect, color, texture, uv);
        return;
    }
    if (mPreserveAspect && mSprite && mSprite->size.x > 0 && mSprite->size.y > 0 && mType != Type::Sliced) {
        float aspect = mSprite->size.x / mSprite->size.y;
        glm::vec2 size = rect.size();
        // The side that is too long is cut: a square sprite in a 200 by 100 rectangle draws 100 by
        // 100, centred.
        if (size.x > size.y * aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        glm::vec2 c = rect.center();
        rect = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }
    if (mType == Type::Filled) {
        PopulateFilled(context, rect, color, texture, uv);
        return;
    }
    AddQuad(context, rect, uv, color, texture);
}

// Reads mSprite without a test, so both callers check it first.
void Image::PopulateSliced(const UiDrawContext& context, const Rect& r, const glm::vec4& color,
                           const Texture* texture, const Rect& uv) {
    glm::vec4 b = mSprite->border / mPixelsPerUnit;  // left, bottom, right, top in units
    // Borders wider than the rectangle shrink in proportion.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
        // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves no
        // middle column to draw.
        float k = r.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
        float k = r.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const glm::vec4& px = mSprite->border;
    glm::vec2 size = glm::max(mSprite->size, glm::vec2(1));
    float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    // The uv cuts use the unshrunk pixel borders, so a shrunken corner still shows its whole piece
    // of the sprite.
    float us[4] = {uv.xMin(), uv.xMin() + uv.width * px.x / size.x, uv.xMax() - uv.width * px.z / size.x, uv.xMax()};
    float vs[4] = {uv.yMin(), uv.yMin() + uv.height * px.y / size.y, uv.yMax() - uv.height * px.w / size.y, uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            AddQuad(context, Rect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}),
                    Rect::MinMax({us[i], vs[j]}, {us[i + 1], vs[j + 1]}), color, texture);
        }
}

void Image::PopulateFilled(const UiDrawContext& context, const Rect& rect, const glm::vec4& color,
                           const Texture* texture, const Rect& uv) {
    float f = mFillAmount;
    if (f <= 0) return;
    if (mFillMethod == FillMethod::Horizontal || mFillMethod == FillMethod::Vertical) {
        bool horizontal = mFillMethod == FillMethod::Horizontal;
        bool fromFar = mFillOrigin == 1;  // right, or top
        Rect r = rect, t = uv;
        // A rounded bar: the filled part is the whole bar made shorter, its ends kept.
        const bool rounded = mSprite && mSprite->border != glm::vec4(0);
        if (horizontal) {
            r.width *= f;
            t.width *= f;
            if (fromFar) {
                r.x = rect.xMax() - r.width;
                t.x = uv.xMax() - t.width;
            }
        } else {
            r.height *= f;
            t.height *= f;
            if (fromFar) {
                r.y = rect.yMax() - r.height;
                t.y = uv.yMax() - t.height;
            }
        }
        // The sliced path gets the full uv rather than the cut t, because it maps the complete
        // sprite onto the shortened bar.
        if (rounded) PopulateSliced(context, r, color, texture, uv);
        else AddQuad(context, r, t, color, texture);
        return;
    }
    // Radial: from the top, round the centre, as triangles between the square's edge points
    // (every eighth of a turn is a corner or an edge's middle).
    auto toLocal = [&](glm::vec2 sq) {
        // Mirroring before both results are worked out reverses the sweep but leaves the picture
        // unmirrored, since position and uv move together.
        if (!mFillClockwise) sq.x = -sq.x;
        glm::vec2 k = sq * 0.5f + 0.5f;
        return std::pair{rect.min() + rect.size() * k, uv.min() + uv.size() * k};
    };
    auto [centre, centreUv] = toLocal({0, 0});
    for (int i = 0; i < 8; ++i) {
        float a0 = static_cast<float>(i) / 8, a1 = static_cast<float>(i + 1) / 8;
        // With f at 0.3 this draws two full slices and one from 0.25 to 0.3, then stops at 0.375.
        if (a0 >= f) break;
        auto [p0, t0] = toLocal(SquareEdgePoint(a0));
        auto [p1, t1] = toLocal(SquareEdgePoint(std::min(a1, f)));
        // Repeating the last corner folds the quad into a triangle.
        const glm::vec2 corners[4] = {ApplyAffine(context.toScreen, centre), ApplyAffine(context.toScreen, p0),
                                      ApplyAffine(context.toScreen, p1), ApplyAffine(context.toScreen, p1)};
        const glm::vec2 uvs[4] = {centreUv, t0, t1, t1};
        context.batch.AddQuad(corners, uvs, color, texture);
    }
}

} // namespace engine
