#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

// A sprite, or a plain colour without one, drawn over the object's rectangle.
//  - Simple: the whole sprite stretched (or kept in proportion with preserveAspect).
//  - Sliced: the sprite's border kept at its size, the middle stretched (rounded panels);
//    borders wider than the rectangle shrink in proportion.
//  - Filled: only fillAmount of it, for progress bars and timers: from the left or right,
//    bottom or top, or round the centre clockwise or not, starting at the top. A sprite with a
//    border (a rounded bar) fills from the left, right, bottom or top as a sliced sprite over
//    the filled part, so its rounded ends keep their shape at every amount.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360 always starts at the top.
    enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    const Sprite* sprite() const { return mSprite; }
    // Borrowed from the sprite registry; null draws the plain colour.
    void SetSprite(const Sprite* sprite) { mSprite = sprite; }
    Type type() const { return mType; }
    void SetType(Type type) { mType = type; }
    FillMethod fillMethod() const { return mFillMethod; }
    void SetFillMethod(FillMethod method) { mFillMethod = method; }
    int fillOrigin() const { return mFillOrigin; }
    void SetFillOrigin(int origin) { mFillOrigin = origin; }
    void SetFillOrigin(FillOrigin origin) { mFillOrigin = static_cast<int>(origin); }
    float fillAmount() const { return mFillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    bool fillClockwise() const { return mFillClockwise; }
    void SetFillClockwise(bool on) { mFillClockwise = on; }
    bool preserveAspect() const { return mPreserveAspect; }
    void SetPreserveAspect(bool on) { mPreserveAspect = on; }
    // Sprite pixels per canvas unit for sliced borders (2: a 64-pixel corner takes 32 units).
    float pixelsPerUnit() const { return mPixelsPerUnit; }
    void SetPixelsPerUnit(float ppu) { mPixelsPerUnit = ppu > 0 ? ppu : 1; }
    // Sizes the rectangle to the sprite's pixels (at pixelsPerUnit).
    void SetNativeSize();

    void Populate(const UiDrawContext& context) override;
    glm::vec2 PreferredSize() const override;

private:
    void PopulateSliced(const UiDrawContext& context, const Rect& rect, const glm::vec4& color, const Texture* texture,
                        const Rect& uv);
    void PopulateFilled(const UiDrawContext& context, const Rect& rect, const glm::vec4& color,
                        const Texture* texture, const Rect& uv);

    const Sprite* mSprite = nullptr;
    Type mType = Type::Simple;
    FillMethod mFillMethod = FillMethod::Horizontal;
    int mFillOrigin = 0;
    float mFillAmount = 1;
    bool mFillClockwise = true;
    bool mPreserveAspect = false;
    float mPixelsPerUnit = 1;
};

} // namespace engine
