/*
 * Keeps one process-wide registry of named sprites and the atlas textures they point into. An
 * atlas arrives as a picture plus a text index, or is handed over by code, and both ways end in
 * AddAtlas, which takes ownership of the texture. Look-ups first make sure the game's atlas has
 * been tried, then answer from the registry. Clear empties the registry and re-arms that first
 * load.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// Sprites hold bare pointers into `textures`, so the two are cleared together. Map nodes do not
// move, so a pointer from Find survives later additions; a replaced name is overwritten in place
// and the old pointer shows the new sprite.
struct Registry {
    std::vector<std::unique_ptr<Texture2D>> textures;
    std::map<std::string, Sprite, std::less<>> sprites;
    std::set<std::string, std::less<>> reported;  // missing names already logged
    std::unique_ptr<Texture2D> missingTexture;
    Sprite missing;
    bool gameAtlasTried = false;
    // The font whose glyphs batch with the sprites of an atlas texture (as its glyph texture).
    const Font* sharedFont = nullptr;
    const Texture* sharedTexture = nullptr;
    const Sprite* plain = nullptr;
    bool plainLooked = false;
};

Registry& Atlases() {
    static Registry registry;
    return registry;
}

// The flag is set before the load, so a failed load is not tried and logged again at every
// look-up; only Clear allows another try. Because loading waits for a look-up, the game's atlas
// can replace sprites that code added earlier under the same names.
void EnsureGameAtlas(Registry& r) {
    if (r.gameAtlasTried) return;
    r.gameAtlasTried = true;
    Sprites::LoadAtlasResource(Sprites::kGameAtlas);
}

// Magenta and white squares: no picture of the game looks like it.
void MakeMissing(Registry& r) {
    constexpr int kSize = 8;
    r.missingTexture = std::make_unique<Texture2D>(kSize, kSize, TextureFormat::RGBA32, "missing sprite");
    // Point filtering keeps the squares sharp when the 8-pixel picture is stretched.
    r.missingTexture->SetFilterMode(FilterMode::Point);
    // Each square is 4 pixels wide: (5, 2) gives 1 + 0, odd, so magenta; (5, 6) gives 1 + 1, even,
    // so white.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            r.missingTexture->SetPixel(x, y, ((x / 4 + y / 4) % 2) ? glm::vec4(1, 0, 1, 1) : glm::vec4(1, 1, 1, 1));
    r.missingTexture->Apply();
    r.missing = {"missing", r.missingTexture.get(), {0, 0, 1, 1}, {kSize, kSize}, {0, 0, 0, 0}};
}

} // namespace

void Sprites::AddAtlas(std::unique_ptr<Texture2D> texture, std::unordered_map<std::string, Sprite> sprites) {
    Registry& r = Atlases();
    // Taken before the move below empties `texture`. With a null texture the sprites must bring
    // their own, since there is no owner to fill in.
    const Texture2D* owner = texture.get();
    if (texture) r.textures.push_back(std::move(texture));
    for (auto& [name, sprite] : sprites) {
        sprite.name = name;
        if (!sprite.texture) sprite.texture = owner;
        r.sprites[name] = sprite;
    }
    // The new atlas may hold the "white" sprite that an earlier search did not find, so Plain has
    // to look again.
    r.plainLooked = false;
}

bool Sprites::LoadAtlas(const std::string& path) { return LoadAtlas(path, false); }

bool Sprites::LoadAtlas(const std::string& path, bool withDefaultFont) {
    // Raw pictures (made at build time) are read as the texture holds them; others are decoded
    // and turned bottom up.
    std::unique_ptr<Texture2D> texture;
    std::string why;
    if (path.ends_with(".rgba")) {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        if (!ReadRawRgbaFile(path, width, height, rgba, &why)) {
            Log::Error("sprite atlas " + path + " cannot be read: " + why);
            return false;
        }
        texture = std::make_unique<Texture2D>(width, height, TextureFormat::RGBA32, path, std::move(rgba));
    } else {
        ImageData image;
        if (!ReadImageFile(path, image, &why)) {
            Log::Error("sprite atlas " + path + " cannot be read: " + why);
            return false;
        }
        texture = std::make_unique<Texture2D>(image.width, image.height, TextureFormat::RGBA32, path);
        auto& pixels = texture->mutablePixels();
        std::size_t row = static_cast<std::size_t>(image.width) * 4;
        // The decoded image has its top row first and the texture its bottom row first, so rows
        // are copied in reverse: with height 4, texture row 0 comes from image row 3.
        for (int y = 0; y < image.height; ++y)
            std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(image.height - 1 - y)),
                        row, pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    // Swaps a known extension for ".txt": "ui/Atlas.rgba" loses 5 characters and becomes
    // "ui/Atlas.txt". Any other name is kept whole and has ".txt" added.
    std::string indexPath = path.substr(0, path.size() - (path.ends_with(".png")    ? 4
                                                           : path.ends_with(".rgba") ? 5
                                                                                     : 0)) +
                            ".txt";
    // Opened before anything is registered, so a missing index leaves the registry as it was and
    // the texture is simply freed.
    std::ifstream index(indexPath);
    if (!index) {
        Log::Error("sprite atlas index " + indexPath + " cannot be read");
        return false;
    }
    // Text in the interface font batches with the sprites: its glyph quads name this texture and
    // the screen shader reads them from the font's own single-channel atlas, bound beside it.
    // Only a distance-field font can: the shader tells its quads from pictures by their edge.
    if (withDefaultFont && Font::Interface().isDistanceField()) {
        texture->SetGlyphTexture(&Font::Interface().atlas());
        Registry& r = Atlases();
        r.sharedFont = &Font::Interface();
        // Stays valid after the move into AddAtlas: ownership changes hands, the texture object
        // stays where it is.
        r.sharedTexture = texture.get();
    }
    texture->Apply();
    const int width = texture->width(), height = texture->height();
    std::unordered_map<std::string, Sprite> sprites;
    int lineNo = 0;
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (std::string line; std::getline(index, line);) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        Sprite s;
        float x, y, sw, sh;
        // A bad line is logged and skipped while the rest of the index still loads. The rectangle
        // must lie wholly inside the texture: in one 64 wide, x 60 with width 8 reaches 68 and is
        // refused.
        if (!(in >> s.name >> x >> y >> sw >> sh >> s.border.x >> s.border.y >> s.border.z >> s.border.w) ||
            sw <= 0 || sh <= 0 || x < 0 || y < 0 || x + sw > w || y + sh > h) {
            Log::Error("sprite atlas index " + indexPath + " line " + std::to_string(lineNo) + " is bad: " + line);
            continue;
        }
        // Pixels become fractions of the texture: x 64 and width 32 in a 256-wide atlas give 0.25
        // and 0.125.
        s.uv = {x / w, y / h, sw / w, sh / h};
        s.size = {sw, sh};
        sprites[s.name] = s;
    }
    AddAtlas(std::move(texture), std::move(sprites));
    return true;
}

bool Sprites::LoadAtlasResource(std::string_view resourcePath) {
    auto file = Resources::Locate(resourcePath, {".rgba", ".png"});
    if (!file) {
        Log::Error("sprite atlas " + std::string(resourcePath) + " not found");
        return false;
    }
    // Only the game's atlas path asks for the interface font to be tied to the texture.
    return LoadAtlas(file->string(), resourcePath == kGameAtlas);
}

// Loads the game's atlas first, because that load is what records the shared font. Fonts are
// compared by address, so an equal but separate Font object gets null.
const Texture* Sprites::BatchTextureFor(const Font& font) {
    Registry& r = Atlases();
    EnsureGameAtlas(r);
    return r.sharedFont == &font ? r.sharedTexture : nullptr;
}

const Sprite* Sprites::Find(std::string_view name) {
    Registry& r = Atlases();
    EnsureGameAtlas(r);
    auto it = r.sprites.find(name);
    return it == r.sprites.end() ? nullptr : &it->second;
}

// The set's insert reports whether the name is new, which limits the log to one line per name
// until Clear.
const Sprite& Sprites::Get(std::string_view name) {
    if (const Sprite* s = Find(name)) return *s;
    Registry& r = Atlases();
    if (r.reported.insert(std::string(name)).second) Log::Error("sprite " + std::string(name) + " not found");
    return Missing();
}

// Built on first need and kept as a single object, which is why IsMissing can compare addresses.
const Sprite& Sprites::Missing() {
    Registry& r = Atlases();
    if (!r.missingTexture) MakeMissing(r);
    return r.missing;
}

// Remembers the result of the search, null included, so drawing many plain images costs one map
// look-up until an atlas is added or Clear runs.
const Sprite* Sprites::Plain() {
    Registry& r = Atlases();
    EnsureGameAtlas(r);
    if (!r.plainLooked) {
        r.plainLooked = true;
        auto it = r.sprites.find("white");
        r.plain = it == r.sprites.end() ? nullptr : &it->second;
    }
    return r.plain;
}

std::size_t Sprites::Count() {
    Registry& r = Atlases();
    EnsureGameAtlas(r);
    return r.sprites.size();
}

// `plain` and the shared texture point into what is freed here, so they must be reset too. The
// checker is left alone, so references to Missing stay good.
void Sprites::Clear() {
    Registry& r = Atlases();
    r.sprites.clear();
    r.textures.clear();
    r.reported.clear();
    r.gameAtlasTried = false;
    r.sharedFont = nullptr;
    r.sharedTexture = nullptr;
    r.plain = nullptr;
    r.plainLooked = false;
}

} // namespace engine
