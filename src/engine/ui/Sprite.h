#pragma once

#include "engine/ui/Rect.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Font;
class Texture;
class Texture2D;

// A named picture: a rectangle of an atlas texture. Sliced images keep the border (left,
// bottom, right, top, in the sprite's pixels) at its size and stretch the middle.
struct Sprite {
    std::string name;
    const Texture* texture = nullptr;  // owned by the atlas
    Rect uv{0, 0, 1, 1};               // in the texture, 0..1, v up
    glm::vec2 size{0};                 // pixels
    glm::vec4 border{0};               // left, bottom, right, top, pixels
};

// The sprites the interface can name: the game's atlas (the resource Gyrell/UI/Atlas, drawn at
// build time), loaded on the first look-up, and atlases added by code. A name that no atlas
// holds is an error of data: it is logged once ("sprite NAME not found") and answered with a
// magenta-and-white checker, so the spot is plain to see and the game goes on.
class Sprites {
public:
    static constexpr const char* kGameAtlas = "Gyrell/UI/Atlas";

    // Takes the atlas texture; `sprites` name its rectangles. A later sprite of the same name
    // replaces an earlier one.
    static void AddAtlas(std::unique_ptr<Texture2D> texture, std::unordered_map<std::string, Sprite> sprites);
    // Loads an atlas made by the sprite generator: FILE.rgba (raw, as ReadRawRgbaFile reads it)
    // or FILE.png, with its index FILE.txt, one sprite a line ("name x y width height left
    // bottom right top", pixels from the bottom-left). False, logged, when either file is
    // missing or bad.
    static bool LoadAtlas(const std::string& path);
    // The same for an atlas found by resource path (its .rgba, else its .png, in the asset
    // roots). The game's atlas takes the interface font's glyph texture as its own
    // (Texture::glyphTexture), so a canvas of sprites and texts draws in one call.
    static bool LoadAtlasResource(std::string_view resourcePath);
    // The sprite atlas a font's glyph quads name so they batch with its sprites (their texture
    // coordinates stay the font atlas's own); null: they name the font's atlas.
    static const Texture* BatchTextureFor(const Font& font);
    static const Sprite* Find(std::string_view name);
    // The sprite, or the logged fallback.
    static const Sprite& Get(std::string_view name);
    static const Sprite& Missing();
    // The game atlas's plain white patch, which colour-only images draw with so they batch with
    // the sprites; null without the game atlas.
    static const Sprite* Plain();
    static bool IsMissing(const Sprite* sprite) { return sprite == &Missing(); }
    static std::size_t Count();
    // Forgets every atlas (end of a run, a test's SetUp); pointers handed out become invalid.
    // The game's atlas loads again on the next look-up.
    static void Clear();

private:
    static bool LoadAtlas(const std::string& path, bool withDefaultFont);
};

} // namespace engine
