/*
 * Turns a string into positioned glyph quads and draws them. Setters that affect layout only mark
 * it stale; LayOut rebuilds it through Build when it is stale or the rectangle differs, and
 * otherwise returns the cached quads. Build works in two passes, first cutting the text into
 * lines, then placing the glyphs of the lines that fit. Populate colours the same quads several
 * times for shadow, outline and fill. PreferredSize measures on its own, without wrapping or
 * touching the cache.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/ScreenBatch.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace engine {
namespace {

// Each missing character is worth one line in the log per run, not one per frame.
bool FirstReportOf(char32_t c) {
    // One set serves all Text objects, so a character reported by one is not reported again by
    // another.
    static std::set<char32_t> reported;
    return reported.insert(c).second;
}

// These are the places where a line may wrap; a newline is handled apart, as a forced break.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// A half-open range of mText. The width leaves out the space or newline the line was broken at.
struct Line {
    std::size_t begin, end;  // bytes
    float width;             // canvas units
};

} // namespace

Text::Text() {
    mQuads.reserve(32);
    mLineStarts.reserve(4);
}

Text::~Text() = default;

const Font& Text::font() const { return mFont ? *mFont : Font::Interface(); }

void Text::SetText(std::string text) {
    // Setting the same string every frame keeps the cached layout.
    if (text == mText) return;
    mText = std::move(text);
    MarkDirty();
}
void Text::SetFont(const Font* font) {
    mFont = font;
    MarkDirty();
}
void Text::SetFontSize(float size) {
    mFontSize = std::max(size, 0.0f);
    MarkDirty();
}
void Text::SetLineSpacing(float spacing) {
    mLineSpacing = spacing;
    MarkDirty();
}
void Text::SetAlignment(TextAnchor alignment) {
    mAlignment = alignment;
    MarkDirty();
}
void Text::SetWrap(bool on) {
    mWrap = on;
    MarkDirty();
}
void Text::SetVerticalOverflow(bool on) {
    mVerticalOverflow = on;
    MarkDirty();
}
// Colours, outline and shadow do not move the glyphs, so the layout stays valid; Populate reads
// them at each draw.
void Text::SetOutline(const glm::vec4& color, float width) {
    mOutlineColor = color;
    mOutlineWidth = std::max(width, 0.0f);
}
void Text::SetShadow(const glm::vec4& color, const glm::vec2& offset) {
    mShadowColor = color;
    mShadowOffset = offset;
}

// Returns the cache itself, so the reference shows new contents after the next rebuild.
const std::vector<Text::GlyphQuad>& Text::LayOut(const Rect& rect) {
    if (mDirty || !(rect == mBuiltFor)) Build(rect);
    return mQuads;
}

void Text::Build(const Rect& rect) {
    mDirty = false;
    mBuiltFor = rect;
    mQuads.clear();
    mLineStarts.clear();
    mLineCount = 0;
    const Font& f = font();
    // Leaves an empty layout with zero lines; a font without height would also make the scale
    // below a division by zero.
    if (mText.empty() || f.pixelHeight() <= 0) return;
    // Font pixels to canvas units: size 40 with a font 80 pixels high gives 0.5.
    float scale = mFontSize / f.pixelHeight();

    // Kerning is charged to the second character of a pair; a `prev` of 0 marks the start of a
    // line, where there is none.
    auto advanceOf = [&](char32_t prev, char32_t c) {
        float a = f.GetGlyph(c).advance;
        if (prev) a += f.Kerning(prev, c);
        return a * scale;
    };
    auto measure = [&](std::size_t begin, std::size_t end) {
        float w = 0;
        char32_t prev = 0;
        for (std::size_t p = begin; p < end;) {
            char32_t c = NextCodepoint(mText, p);
            w += advanceOf(prev, c);
            prev = c;
        }
        return w;
    };

    // Break into lines.
    static thread_local std::vector<Line> lines;
    // The buffer is reused between layouts to save allocations, so it still holds the lines of the
    // last text built on this thread.
    lines.clear();
    const float maxWidth = rect.width;
    std::size_t lineBegin = 0, pos = 0;
    float lineWidth = 0;
    bool haveBreak = false;
    std::size_t breakSpace = 0, breakAfter = 0;
    float widthAtBreak = 0;
    char32_t prev = 0;
    while (pos < mText.size()) {
        std::size_t start = pos;
        char32_t c = NextCodepoint(mText, pos);
        if (c == '\n') {
            // Pushed even when empty, so "a\n\nb" makes three lines.
            lines.push_back({lineBegin, start, lineWidth});
            lineBegin = pos;
            lineWidth = 0;
            haveBreak = false;
            prev = 0;
            continue;
        }
        if (!IsSpace(c) && c != '\r' && !f.HasGlyph(c)) {
            if (FirstReportOf(c)) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                Log::Warning(std::string("text has a character the font lacks: ") + code + " in \"" + mText + "\"");
            }
        }
        float adv = advanceOf(prev, c);
        // Spaces may hang past the edge and never start a wrap. Requiring `start > lineBegin`
        // leaves at least one character on each wrapped line, however narrow the rectangle.
        if (mWrap && maxWidth > 0 && lineWidth + adv > maxWidth && start > lineBegin && !IsSpace(c)) {
            // The line ends at the last space and the part of the word already passed moves down.
            // With characters 10 wide and room for 65, "abc defg" overflows at "f": "abc" is
            // pushed with width 30, "de" is measured again as 20, and "f" makes it 30.
            if (haveBreak) {
                lines.push_back({lineBegin, breakSpace, widthAtBreak});
                lineBegin = breakAfter;
                lineWidth = measure(lineBegin, start);
            } else {
                lines.push_back({lineBegin, start, lineWidth});
                lineBegin = start;
                lineWidth = 0;
            }
            haveBreak = false;
            prev = 0;
            adv = advanceOf(0, c);
        }
        // In a run of spaces the last one becomes the break; the earlier ones stay in the line and
        // count in its width.
        if (IsSpace(c)) {
            haveBreak = true;
            breakSpace = start;
            breakAfter = pos;
            widthAtBreak = lineWidth;
        }
        lineWidth += adv;
        prev = c;
    }
    // The last line has no break to push it, so it is added here; `lines` is therefore never empty
    // below.
    lines.push_back({lineBegin, mText.size(), lineWidth});

    // Place the block and its lines.
    float ascent = f.ascent() * scale;
    float box = (f.ascent() - f.descent()) * scale;
    float step = f.lineHeight() * scale * mLineSpacing;
    auto lineTotal = static_cast<int>(lines.size());
    // With height 100, box 40 and step 30, (100 - 40) / 30 leaves room for 2 lines after the
    // first, so 3 stay. The small addition keeps rounding from losing a line that fits exactly.
    if (!mVerticalOverflow && step > 0) {
        // Lines whose box would pass the bottom are dropped; the first line always stays.
        int fit = 1 + static_cast<int>(std::max(0.0f, (rect.height - box) / step + 1e-3f));
        lineTotal = std::min(lineTotal, fit);
    }
    float blockHeight = box + step * static_cast<float>(lineTotal - 1);
    // The anchor counts in rows of three, top row first and left column first: 5 gives row 1,
    // column 2, the middle right.
    int anchor = static_cast<int>(mAlignment);
    int row = anchor / 3, column = anchor % 3;
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + blockHeight * 0.5f : rect.yMin() + blockHeight;
    for (int i = 0; i < lineTotal; ++i) {
        const Line& line = lines[static_cast<std::size_t>(i)];
        float x = column == 0 ? rect.xMin() : column == 1 ? rect.center().x - line.width * 0.5f : rect.xMax() - line.width;
        float baseline = top - ascent - step * static_cast<float>(i);
        mLineStarts.push_back(static_cast<std::uint32_t>(mQuads.size()));
        char32_t before = 0;
        for (std::size_t p = line.begin; p < line.end;) {
            char32_t c = NextCodepoint(mText, p);
            if (c == '\r') continue;
            if (before) x += f.Kerning(before, c) * scale;
            const Glyph& g = f.GetGlyph(c);
            // Glyphs without a picture, such as spaces, move the pen but add no quad, so quads do
            // not match characters one to one. The font's uv holds two corners, turned here into
            // origin and size.
            if (g.size.x > 0 && g.size.y > 0)
                mQuads.push_back({{x + g.offset.x * scale, baseline + g.offset.y * scale, g.size.x * scale, g.size.y * scale},
                                  {g.uv.x, g.uv.y, g.uv.z - g.uv.x, g.uv.w - g.uv.y}});
            x += g.advance * scale;
            before = c;
        }
    }
    mLineCount = lineTotal;
}

glm::vec2 Text::PreferredSize() const {
    const Font& f = font();
    if (f.pixelHeight() <= 0) return {0, 0};
    float scale = mFontSize / f.pixelHeight();
    float widest = 0;
    int lines = 1;
    std::size_t begin = 0;
    // Runs one step past the last byte so the final line is measured too. Empty text still counts
    // as one line high.
    for (std::size_t i = 0; i <= mText.size(); ++i) {
        if (i == mText.size() || mText[i] == '\n') {
            widest = std::max(widest, f.MeasureWidth(std::string_view(mText).substr(begin, i - begin)) * scale);
            if (i < mText.size()) ++lines;
            begin = i + 1;
        }
    }
    float box = (f.ascent() - f.descent()) * scale;
    float step = f.lineHeight() * scale * mLineSpacing;
    return {widest, box + step * static_cast<float>(lines - 1)};
}

void Text::Populate(const UiDrawContext& context) {
    const std::vector<GlyphQuad>& quads = LayOut(context.rect);
    if (quads.empty()) return;
    const Font& f = font();
    // Glyphs of the interface font batch with the images around them under the sprites' atlas.
    const Texture* batched = Sprites::BatchTextureFor(f);
    const Texture* atlas = batched ? batched : &f.atlas();
    glm::vec4 color = FinalColor(context);
    auto drawAll = [&](glm::vec2 offset, const glm::vec4& c, float edge) {
        for (const GlyphQuad& q : quads)
            AddQuad(context, {q.local.x + offset.x, q.local.y + offset.y, q.local.width, q.local.height}, q.uv, c, atlas,
                    edge);
    };
    // Shadow and outline fade with the text: a shadow alpha of 0.5 under text at 0.5 draws at
    // 0.25.
    auto faded = [&](glm::vec4 c) {
        c.a *= color.a;
        return c;
    };
    const bool outline = mOutlineWidth > 0 && mOutlineColor.a > 0;
    const bool shadow = mShadowOffset != glm::vec2(0) && mShadowColor.a > 0;
    if (f.isDistanceField()) {
        // An outline is the glyphs drawn fatter: the edge moved out by the width in atlas pixels.
        constexpr float kGlyphEdge = 0.5f;
        // Dividing the outline width by this turns canvas units into atlas pixels. Width 2 at
        // scale 0.5 is 4 pixels; with a spread of 8 the edge drops from 0.5 to 0.25, and it never
        // goes below 0.04.
        float scale = f.pixelHeight() > 0 ? mFontSize / f.pixelHeight() : 1;
        float outlineEdge = kGlyphEdge;
        if (outline && scale > 0)
            outlineEdge = std::max(0.04f, kGlyphEdge - (mOutlineWidth / scale) * 0.5f / f.distanceSpread());
        // Drawn back to front. The shadow uses the outline's edge so that it is as fat as the
        // outlined glyphs.
        if (shadow) drawAll(mShadowOffset, faded(mShadowColor), outlineEdge);
        if (outline) drawAll({0, 0}, faded(mOutlineColor), outlineEdge);
        drawAll({0, 0}, color, kGlyphEdge);
        return;
    }
    if (shadow) drawAll(mShadowOffset, faded(mShadowColor), 0);
    if (outline) {
        // Without a distance field the outline is eight shifted copies; the diagonal steps are
        // shortened so that all lie about `w` away.
        const float w = mOutlineWidth, d = w * 0.7071f;
        const glm::vec2 around[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (glm::vec2 o : around) drawAll(o, faded(mOutlineColor), 0);
    }
    drawAll({0, 0}, color, 0);
}

} // namespace engine
