#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/render/TextAnchor.h"

#include <memory>
#include <string>

#include <glm/vec4.hpp>

namespace engine {

class Font;
class Mesh;
class MeshRenderer;


// Text in the 3D scene, as flat glyph quads in the object's x-y plane, read from its front
// (looking along +z). It feeds the MeshRenderer on its object (added when missing) with its
// own mesh and a Text material of the font's atlas; the geometry is rebuilt only when the text
// or its layout changes, and only once something draws it.
//
// Size: a line is characterSize × fontSize / 10 world units from ascent to descent (fontSize 0
// counts as 10, so by default a line is characterSize units tall).
class TextMesh : public Component {
public:
    TextMesh();
    ~TextMesh() override;
    void Awake() final;

    const std::string& text() const { return mText; }
    void SetText(std::string text);
    const glm::vec4& color() const { return mColor; }
    void SetColor(const glm::vec4& color);
    int fontSize() const { return mFontSize; }
    void SetFontSize(int size);
    float characterSize() const { return mCharacterSize; }
    void SetCharacterSize(float size);
    // Line distance as a multiple of the font's line height.
    float lineSpacing() const { return mLineSpacing; }
    void SetLineSpacing(float spacing);
    TextAnchor anchor() const { return mAnchor; }
    void SetAnchor(TextAnchor anchor);
    TextAlignment alignment() const { return mAlignment; }
    void SetAlignment(TextAlignment alignment);
    // Borrowed; null is the default font.
    const Font& font() const;
    void SetFont(const Font* font);
    // 0 (the default): the text draws itself. Another group: the text is drawn only as part of
    // the TextMeshBatch of that group above it (see TextMeshBatch), and its own renderer is off.
    int batchGroup() const { return mBatchGroup; }
    void SetBatchGroup(int group);

    // The glyph geometry, rebuilt first if the text changed (local space of the object).
    const Mesh& mesh();
    // Rebuilds the geometry if anything changed; the renderer calls it before drawing.
    void PrepareForRender();

private:
    void MarkDirty() { mDirty = true; }
    void Rebuild();
    void ApplyColor();

    std::string mText;
    glm::vec4 mColor{1, 1, 1, 1};
    int mFontSize = 0;
    float mCharacterSize = 1;
    float mLineSpacing = 1;
    TextAnchor mAnchor = TextAnchor::UpperLeft;
    TextAlignment mAlignment = TextAlignment::Left;
    const Font* mFont = nullptr;
    std::unique_ptr<Mesh> mMesh;
    Handle<MeshRenderer> mRenderer;
    int mBatchGroup = 0;
    bool mDirty = true;
};

} // namespace engine
