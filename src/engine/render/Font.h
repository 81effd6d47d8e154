#pragma once

#include "engine/render/Texture.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// One baked character. Distances are atlas pixels at the font's pixelHeight(), with y up from
// the baseline.
struct Glyph {
    glm::vec2 offset{0};  // bottom-left corner of the quad from the pen position
    glm::vec2 size{0};    // quad width and height
    glm::vec4 uv{0};      // u0, v0 (bottom left), u1, v1 (top right) in the atlas
    float advance = 0;    // pen movement to the next character
};

// A TrueType font baked once into an atlas (an R8 texture) with stb_truetype: Latin,
// Latin-1, Latin Extended-A, Greek, Cyrillic and common punctuation and symbols. Characters
// outside the atlas draw as '?'. A font file that is missing or unreadable is logged once by
// path, and the font falls back to plain boxes, so text still shows where it stands.
class Font {
public:
    // DejaVu Sans from the system font folder, baked on first use and kept for the run.
    static Font& Default();
    // DejaVu Sans as a distance field, for the interface: crisp at every size, with outlines for
    // the price of one more quad. Baked on first use and kept for the run.
    static Font& Interface();
    // Bakes a font file as signed distances: the atlas holds, per pixel, 0.5 on a glyph's
    // outline, rising to 1 inside and falling to 0 outside over `spread` atlas pixels.
    static std::unique_ptr<Font> LoadDistanceField(const std::filesystem::path& file, float pixelHeight = 32,
                                                   int spread = 6);
    // Bakes a font file at `pixelHeight` atlas pixels per line.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, float pixelHeight = 40);

    // A distance-field font baked ahead of time (WriteBaked) instead of at start-up: null when
    // `baked` is missing, damaged, or was baked from other font bytes or other settings than
    // `file`, `pixelHeight` and `spread`, so the caller bakes afresh. Same glyphs, metrics and
    // atlas as LoadDistanceField(file, pixelHeight, spread).
    static std::unique_ptr<Font> LoadBakedDistanceField(const std::filesystem::path& baked,
                                                        const std::filesystem::path& file, float pixelHeight = 32,
                                                        int spread = 6);
    // Writes a distance-field font as LoadBakedDistanceField reads it, keyed to the font file's
    // bytes and the bake settings. False (with the reason) for a fallback or coverage font, or
    // when the file cannot be written.
    bool WriteBaked(const std::filesystem::path& baked, std::string* why = nullptr) const;
    // The files Interface() reads (the font and its bake, when there is one), for reading them
    // ahead; none once it has been loaded.
    static std::vector<std::filesystem::path> InterfaceFiles();
    // Where Interface() looks for its baked atlas among the resources (beside the binary).
    static constexpr const char* kInterfaceBakedResource = "Engine/Fonts/DejaVuSans-SDF";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return mName; }
    bool isFallback() const { return mFallback; }
    // Glyphs hold distances (draw them with a threshold) rather than coverage.
    bool isDistanceField() const { return mDistanceSpread > 0; }
    // Atlas pixels from the outline to the end of the distances; 0 for coverage fonts.
    float distanceSpread() const { return mDistanceSpread; }
    // The line height the atlas was baked at (ascent − descent), in atlas pixels.
    float pixelHeight() const { return mPixelHeight; }
    float ascent() const { return mAscent; }    // above the baseline, positive
    float descent() const { return mDescent; }  // below the baseline, negative
    float lineGap() const { return mLineGap; }
    // Baseline to baseline.
    float lineHeight() const { return mAscent - mDescent + mLineGap; }

    // The glyph of a character ('?' for one the atlas lacks).
    const Glyph& GetGlyph(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const { return mGlyphs.count(codepoint) != 0; }
    // Pen adjustment between two characters, atlas pixels.
    float Kerning(char32_t left, char32_t right) const;
    // Width of one line of UTF-8 text, atlas pixels.
    float MeasureWidth(std::string_view utf8) const;
    const Texture2D& atlas() const { return *mAtlas; }

private:
    Font() = default;
    struct TrueType;
    static std::unique_ptr<Font> MakeFallback(std::string name, float pixelHeight);
    // The parsed font file scaled to `pixelHeight`, or null once the reason (missing, unreadable,
    // not TrueType) is logged.
    static std::unique_ptr<TrueType> OpenTrueType(const std::filesystem::path& file, float pixelHeight);
    // A font named `name` over the parsed file: its line metrics; the glyphs and the atlas
    // follow.
    static std::unique_ptr<Font> Begin(std::string name, float pixelHeight, const TrueType& tt);
    // Takes the baked atlas and the file (for kerning); '?' stands in for missing characters.
    void Finish(std::unique_ptr<Texture2D> atlas, std::unique_ptr<TrueType> tt);

    std::string mName;
    bool mFallback = false;
    float mPixelHeight = 40;
    float mDistanceSpread = 0;
    float mAscent = 0;
    float mDescent = 0;
    float mLineGap = 0;
    std::unique_ptr<Texture2D> mAtlas;
    std::unordered_map<char32_t, Glyph> mGlyphs;
    Glyph mMissing;
    std::unique_ptr<TrueType> mTrueType;  // kept for kerning
};

// The next character of UTF-8 text from byte `pos` (moved past it); U+FFFD for bad bytes.
char32_t NextCodepoint(std::string_view utf8, std::size_t& pos);

} // namespace engine
