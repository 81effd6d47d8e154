/*
 * Turns a string into a mesh of glyph quads and hands it to the MeshRenderer on the same object.
 * Setters that affect the layout only mark the mesh dirty, and PrepareForRender rebuilds it before
 * drawing, so several changes cost one rebuild. Colour goes straight to the renderer's material
 * and needs no rebuild. Colour and batch group set before Awake wait in their fields until Awake
 * applies them to the renderer.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"

#include <algorithm>

namespace engine {

TextMesh::TextMesh() : mMesh(std::make_unique<Mesh>()) { mMesh->SetName("TextMesh"); }

TextMesh::~TextMesh() {
    RenderList<TextMesh>::Remove(this);
    DetachOwnedMesh(mRenderer.Get(), *mMesh);
}

void TextMesh::Awake() {
    RenderList<TextMesh>::Add(this);
    // The atlas is attached when first drawn, so headless runs never bake the font.
    MeshRenderer& renderer = AttachOwnedMesh(gameObject(), *mMesh, Material(ShaderKind::Text, mColor));
    renderer.SetEnabled(mBatchGroup == 0);
    mRenderer = &renderer;
}

void TextMesh::SetBatchGroup(int group) {
    mBatchGroup = group;
    if (MeshRenderer* renderer = mRenderer.Get()) renderer->SetEnabled(group == 0);
}

void TextMesh::SetText(std::string text) {
    if (text == mText) return;
    mText = std::move(text);
    MarkDirty();
}

void TextMesh::SetColor(const glm::vec4& color) {
    mColor = color;
    ApplyColor();
}

void TextMesh::ApplyColor() {
    if (MeshRenderer* renderer = mRenderer.Get()) renderer->material().SetColor(mColor);
}

void TextMesh::SetFontSize(int size) {
    mFontSize = std::max(size, 0);
    MarkDirty();
}

void TextMesh::SetCharacterSize(float size) {
    mCharacterSize = size;
    MarkDirty();
}

void TextMesh::SetLineSpacing(float spacing) {
    mLineSpacing = spacing;
    MarkDirty();
}

void TextMesh::SetAnchor(TextAnchor anchor) {
    mAnchor = anchor;
    MarkDirty();
}

void TextMesh::SetAlignment(TextAlignment alignment) {
    mAlignment = alignment;
    MarkDirty();
}

const Font& TextMesh::font() const { return mFont ? *mFont : Font::Default(); }

void TextMesh::SetFont(const Font* font) {
    mFont = font;
    MarkDirty();
}

// Works while the text's own renderer is switched off, which is how TextMeshBatch reads the glyphs
// of a grouped text.
const Mesh& TextMesh::mesh() {
    PrepareForRender();
    return *mMesh;
}

void TextMesh::PrepareForRender() {
    if (mDirty) Rebuild();
    if (MeshRenderer* renderer = mRenderer.Get()) {
        const Texture* atlas = &font().atlas();
        // Compared on every call, so a new font's atlas is picked up and an unchanged one is not
        // set again.
        if (renderer->material().mainTexture() != atlas) renderer->material().SetMainTexture(atlas);
    }
}

void TextMesh::Rebuild() {
    mDirty = false;
    const Font& f = font();
    float size = static_cast<float>(mFontSize == 0 ? 10 : mFontSize);
    // Layout runs in font pixels and is scaled when vertices are written. With the default sizes
    // and a pixelHeight of 40, this is 1 × 10 / 10 / 40 = 0.025 units per pixel.
    float unitsPerPixel = mCharacterSize * size / 10.0f / f.pixelHeight();
    float lineStep = f.lineHeight() * mLineSpacing;

    // Line widths first, for the alignment and the block's width.
    float blockWidth = 0;
    int lineCount = 1;
    {
        std::size_t start = 0;
        // Runs one step past the last character so the final line is measured too; an empty text
        // counts as one line.
        for (std::size_t i = 0; i <= mText.size(); ++i) {
            if (i < mText.size() && mText[i] != '\n') continue;
            blockWidth = std::max(blockWidth, f.MeasureWidth(std::string_view(mText).substr(start, i - start)));
            if (i < mText.size()) ++lineCount;
            start = i + 1;
        }
    }
    float blockHeight = f.ascent() - f.descent() + lineStep * static_cast<float>(lineCount - 1);
    // The anchor enum is read as a 3 × 3 grid, so its order matters: MiddleRight is 5, giving
    // column 2 and row 1, which puts left at -blockWidth and top at half the height.
    int column = static_cast<int>(mAnchor) % 3, row = static_cast<int>(mAnchor) / 3;
    float left = column == 0 ? 0 : column == 1 ? -blockWidth * 0.5f : -blockWidth;
    float top = row == 0 ? 0 : row == 1 ? blockHeight * 0.5f : blockHeight;

    MeshData& data = mMesh->mutableData();
    data.Clear();
    float baseline = top - f.ascent();
    std::size_t pos = 0;
    while (pos <= mText.size()) {
        std::size_t end = mText.find('\n', pos);
        if (end == std::string::npos) end = mText.size();
        std::string_view line = std::string_view(mText).substr(pos, end - pos);
        float width = f.MeasureWidth(line);
        float pen = left + (mAlignment == TextAlignment::Left     ? 0
                            : mAlignment == TextAlignment::Center ? (blockWidth - width) * 0.5f
                                                                  : blockWidth - width);
        char32_t previous = 0;
        for (std::size_t at = 0; at < line.size();) {
            char32_t cp = NextCodepoint(line, at);
            if (previous) pen += f.Kerning(previous, cp);
            previous = cp;
            const Glyph& g = f.GetGlyph(cp);
            // Glyphs without an area add no quad but still advance the pen.
            if (g.size.x > 0 && g.size.y > 0) {
                auto base = static_cast<std::uint32_t>(data.positions.size());
                float x0 = (pen + g.offset.x) * unitsPerPixel, y0 = (baseline + g.offset.y) * unitsPerPixel;
                float x1 = x0 + g.size.x * unitsPerPixel, y1 = y0 + g.size.y * unitsPerPixel;
                data.positions.insert(data.positions.end(), {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
                data.uvs.insert(data.uvs.end(),
                                {{g.uv.x, g.uv.y}, {g.uv.z, g.uv.y}, {g.uv.z, g.uv.w}, {g.uv.x, g.uv.w}});
                // Faces the reader, who looks along +z.
                data.normals.insert(data.normals.end(), 4, glm::vec3(0, 0, -1));
                data.indices.insert(data.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            pen += g.advance;
        }
        baseline -= lineStep;
        // Steps over the newline; on the last line, end is the text size, so pos passes it and the
        // loop stops.
        pos = end + 1;
    }
    mMesh->Apply();
}

} // namespace engine
