#pragma once

#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

class Font;

// Interface text in the object's rectangle. fontSize is the height of one line box (ascent to
// descent) in canvas units; lines are fontSize × lineSpacing × the font's line-to-box ratio
// apart. With wrapping on, lines break between words to fit the rectangle's width (a word
// wider than the line breaks between characters); with it off they run on past the edge.
// Lines past the rectangle's bottom are dropped unless verticalOverflow is on.
//
// An outline (drawn round every glyph) or a drop shadow keeps numbers readable over the scene.
// The default font is the interface's distance-field DejaVu Sans (Font::Interface), crisp at
// every size, whose outline costs one more quad a glyph. Characters the font lacks draw as the
// font's '?' and are logged once each.
class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& text() const { return mText; }
    void SetText(std::string text);
    // Borrowed; null is the interface font.
    const Font& font() const;
    void SetFont(const Font* font);
    float fontSize() const { return mFontSize; }
    void SetFontSize(float size);
    float lineSpacing() const { return mLineSpacing; }
    void SetLineSpacing(float spacing);
    TextAnchor alignment() const { return mAlignment; }
    void SetAlignment(TextAnchor alignment);
    bool wrap() const { return mWrap; }
    void SetWrap(bool on);
    bool verticalOverflow() const { return mVerticalOverflow; }
    void SetVerticalOverflow(bool on);

    // Outline width in canvas units; 0 draws none.
    const glm::vec4& outlineColor() const { return mOutlineColor; }
    float outlineWidth() const { return mOutlineWidth; }
    void SetOutline(const glm::vec4& color, float width);
    // Shadow offset in canvas units (x right, y up); zero draws none.
    const glm::vec4& shadowColor() const { return mShadowColor; }
    const glm::vec2& shadowOffset() const { return mShadowOffset; }
    void SetShadow(const glm::vec4& color, const glm::vec2& offset);

    void Populate(const UiDrawContext& context) override;
    // Width of the longest line unwrapped, and the height of all its lines.
    glm::vec2 PreferredSize() const override;

    // The laid-out glyphs of the last layout, in the object's units: for tests and tools.
    struct GlyphQuad {
        Rect local;
        Rect uv;
    };
    const std::vector<GlyphQuad>& LayOut(const Rect& rect);
    // Lines of the last layout.
    int lineCount() const { return mLineCount; }

private:
    void MarkDirty() { mDirty = true; }
    void Build(const Rect& rect);
    void ReportMissingGlyphs() const;

    std::string mText;
    const Font* mFont = nullptr;
    float mFontSize = 40;
    float mLineSpacing = 1;
    TextAnchor mAlignment = TextAnchor::UpperLeft;
    bool mWrap = true;
    bool mVerticalOverflow = false;
    glm::vec4 mOutlineColor{0, 0, 0, 1};
    float mOutlineWidth = 0;
    glm::vec4 mShadowColor{0, 0, 0, 0.5f};
    glm::vec2 mShadowOffset{0};

    // Layout cache: rebuilt when the text, its settings or the rectangle's size change.
    std::vector<GlyphQuad> mQuads;
    std::vector<std::uint32_t> mLineStarts;  // first quad of each line
    Rect mBuiltFor{};
    bool mDirty = true;
    int mLineCount = 0;
};

} // namespace engine
