#pragma once

#include "engine/render/RenderResource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// Pixel layouts. RGBA32 is 8 bits per channel; R8 is one 8-bit channel that shaders read as
// coverage (white with that alpha), as fonts and shadow masks use it.
enum class TextureFormat { RGBA32, R8 };
enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// What every texture shares: size, format and sampling. Texture2D holds pixels on the CPU;
// RenderTexture is drawn into by a camera.
class Texture : public RenderResource {
public:
    virtual ~Texture() = default;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    TextureFormat format() const { return mFormat; }
    FilterMode filterMode() const { return mFilter; }
    void SetFilterMode(FilterMode mode) { mFilter = mode; }
    TextureWrapMode wrapMode() const { return mWrap; }
    void SetWrapMode(TextureWrapMode mode) { mWrap = mode; }
    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    virtual bool isRenderTexture() const { return false; }
    // Distance-field text drawn in the same batch as this texture's pictures reads its glyphs
    // from here, a single-channel texture bound beside this one, so an interface of sprites and
    // text shares draw calls without widening the glyphs to RGBA; null: from this texture.
    // Borrowed: the glyph texture outlives this one.
    const Texture* glyphTexture() const { return mGlyphTexture; }
    void SetGlyphTexture(const Texture* glyphs) { mGlyphTexture = glyphs; }

protected:
    Texture(int width, int height, TextureFormat format, std::string name);
    void Resize(int width, int height) {
        mWidth = width;
        mHeight = height;
    }

private:
    int mWidth;
    int mHeight;
    TextureFormat mFormat;
    FilterMode mFilter = FilterMode::Bilinear;
    TextureWrapMode mWrap = TextureWrapMode::Clamp;
    std::string mName;
    const Texture* mGlyphTexture = nullptr;
};

// A picture in CPU memory, uploaded to the GPU when first drawn and after each Apply().
// Rows run bottom to top (row 0 is the bottom of the picture, as texture coordinates count).
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, std::string name = {});
    // Over pixels already made (rows bottom up, bytesPerPixel() each), taken without a copy; a
    // buffer of another size is cut or padded with zeros to the picture.
    Texture2D(int width, int height, TextureFormat format, std::string name, std::vector<std::uint8_t> pixels);

    // 4 bytes a pixel for RGBA32, 1 for R8.
    int bytesPerPixel() const { return format() == TextureFormat::RGBA32 ? 4 : 1; }
    const std::vector<std::uint8_t>& pixels() const { return mPixels; }
    // Direct access for filling; call Apply() afterwards.
    std::vector<std::uint8_t>& mutablePixels() { return mPixels; }
    // Colour components in [0, 1]; R8 keeps the alpha (coverage). Ignored outside the picture.
    void SetPixel(int x, int y, const glm::vec4& color);
    glm::vec4 GetPixel(int x, int y) const;
    void Fill(const glm::vec4& color);
    // Marks the pixels changed so the GPU copy is refreshed.
    void Apply() { MarkChanged(); }

    // The picture at a resource path (tried with .png, .jpg and as given), loaded once and
    // kept for the run. A missing or unreadable picture is logged once by path and answered
    // with White(), so whatever shows it falls back to its plain colour.
    static const Texture2D* Load(std::string_view resourcePath);
    // The same, but null instead of the fallback (still logged once).
    static const Texture2D* TryLoad(std::string_view resourcePath);
    // Frees every picture Load kept (pointers handed out become invalid).
    static void ClearCache();
    // A 1 × 1 white picture: the texture of untextured draws and the fallback of Load.
    static const Texture2D& White();

private:
    std::vector<std::uint8_t> mPixels;
};

} // namespace engine
