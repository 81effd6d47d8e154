/*
 * Turns a TrueType file into a one-channel glyph atlas and a table of glyph metrics, as plain
 * coverage or as a distance field, and measures UTF-8 text with them. Both rasterising loaders
 * open the file, pack the characters of kRanges, fill the glyph table and hand atlas and font data
 * to Finish. A finished distance field can be written to disk and read back, tied to its font and
 * settings by a hash key. Load and LoadDistanceField answer failure with a font of solid boxes
 * instead of null, which lets Default and Interface dereference their result.
 */
#include "engine/render/Font.h"

#include "engine/core/FilePrefetch.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <bit>
#include <fstream>
#include <set>
#include <vector>

// stb_truetype is compiled into this file only, with internal linkage.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#ifndef GYRELL_FONT_DIR
// Used only when the build does not define the folder itself.
#define GYRELL_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine {

// The parsed font. `info` points into `bytes`, so the two must live together and `bytes` must not
// change after parsing; moving the owning pointer keeps both in place.
struct Font::TrueType {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale = 1;
};

namespace {

// A run of codepoints from `first` to `first + count - 1`: {0x20, 95} covers 0x20 to 0x7E.
struct Range {
    char32_t first;
    int count;
};

// What the game's texts use: Latin with its accents, Greek, Cyrillic, and the punctuation and
// symbols of prices and timers.
constexpr Range kRanges[] = {
    {0x20, 95},      // ASCII
    {0xA0, 96},      // Latin-1
    {0x100, 128},    // Latin Extended-A
    {0x370, 144},    // Greek
    {0x400, 96},     // Cyrillic
    {0x2010, 24},    // dashes, quotes, bullet, ellipsis
    {0x20AC, 1},     // euro
    {0x2190, 4},     // arrows
    {0x221E, 1},     // infinity
};

// Fills `out` from the prefetched copy when there is a non-empty one, otherwise from disk. On
// false, `why` holds the reason; an empty file counts as a failure, so callers can rely on at
// least one byte.
bool ReadFile(const std::filesystem::path& file, std::vector<unsigned char>& out, std::string& why) {
    if (std::optional<std::vector<std::uint8_t>> fetched = FilePrefetch::Take(file); fetched && !fetched->empty()) {
        out = std::move(*fetched);
        return true;
    }
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    // In one read where the size is known: a font file is most of a megabyte.
    const std::streamoff size = in.tellg();
    // The stream was opened at its end, so tellg gave the size. Where that is zero or unknown, the
    // other branch clears the error state and reads until the data ends.
    if (size > 0 && in.seekg(0)) {
        out.resize(static_cast<std::size_t>(size));
        if (!in.read(reinterpret_cast<char*>(out.data()), size)) out.clear();
    } else {
        in.clear();
        in.seekg(0);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (out.empty()) {
        why = "empty file";
        return false;
    }
    return true;
}

// The identity of a distance-field bake: the font file's bytes, the settings and the character
// ranges (FNV-1a over 64-bit words). A baked file under another key is stale.
constexpr std::uint32_t kBakedFormat = 2;
constexpr char kBakedMagic[8] = {'G', 'Y', 'R', 'S', 'D', 'F', '\0', '\1'};

// Writer and reader must both get their key here, from the same inputs in the same order. A font
// of 20 bytes is hashed as two 8-byte words and then four single bytes, followed by its length,
// the settings and the ranges.
std::uint64_t BakeKey(const std::vector<unsigned char>& fontBytes, float pixelHeight, int spread) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    // The font file eight bytes a step: it is checked at every start.
    const std::size_t words = fontBytes.size() / 8;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word = 0;
        std::memcpy(&word, fontBytes.data() + i * 8, 8);
        hash = (hash ^ word) * 1099511628211ull;
    }
    mix(fontBytes.data() + words * 8, fontBytes.size() - words * 8);
    const std::uint64_t length = fontBytes.size();
    mix(&length, sizeof(length));
    // The format number is part of the key, so raising it makes every earlier bake stale. The
    // height enters by its exact bits, so even a tiny difference gives another key.
    const std::uint32_t settings[] = {kBakedFormat, std::bit_cast<std::uint32_t>(pixelHeight),
                                      static_cast<std::uint32_t>(spread)};
    mix(settings, sizeof(settings));
    // With the ranges in the key, editing kRanges also makes existing bakes stale.
    for (const Range& range : kRanges) {
        const std::uint32_t r[] = {static_cast<std::uint32_t>(range.first), static_cast<std::uint32_t>(range.count)};
        mix(r, sizeof(r));
    }
    return hash;
}

// The baked file: magic, key, metrics, atlas size, glyphs, then the atlas rows. Numbers are
// stored as this machine holds them; a file from another machine fails its key or its size.
struct BakedHeader {
    // Copied to and from the file as raw memory. The fields add up to 48 bytes without padding;
    // changing their order or types changes the file layout and calls for a new kBakedFormat.
    char magic[8];
    std::uint64_t key;
    float pixelHeight, spread, ascent, descent, lineGap;
    std::int32_t atlasWidth, atlasHeight;
    std::uint32_t glyphCount;
};
// Also raw memory: ten 4-byte fields, 40 bytes a glyph. The uv values keep the order of Glyph::uv,
// with v0 at the glyph's bottom edge.
struct BakedGlyph {
    std::uint32_t codepoint;
    float offsetX, offsetY, width, height, u0, v0, u1, v1, advance;
};

// Each font path is reported once however often it is asked for.
void LogOnce(const std::string& message, const std::filesystem::path& file) {
    // The set is keyed by path, not by message, so a second, different problem with the same file
    // stays silent too.
    static std::set<std::string> reported;
    if (reported.insert(file.string()).second) Log::Warning(message);
}

} // namespace

// Defined here because destroying the owned TrueType needs its full definition.
Font::~Font() = default;

// Loaded on the first call and kept for the life of the process. Load gives a fallback font on
// failure, so the pointer is not null.
Font& Font::Default() {
    static std::unique_ptr<Font> font = [] {
        std::filesystem::path file = std::filesystem::path(GYRELL_FONT_DIR) / "DejaVuSans.ttf";
        return Load(file);
    }();
    return *font;
}

std::unique_ptr<Font> Font::MakeFallback(std::string name, float pixelHeight) {
    std::unique_ptr<Font> font(new Font());
    font->mName = std::move(name);
    font->mFallback = true;
    font->mPixelHeight = pixelHeight;
    font->mAscent = pixelHeight * 0.8f;
    font->mDescent = -pixelHeight * 0.2f;
    font->mAtlas = std::make_unique<Texture2D>(4, 4, TextureFormat::R8, "FallbackFontAtlas");
    font->mAtlas->Fill({1, 1, 1, 1});
    font->mAtlas->Apply();
    // All four uv values are 0.5: the whole box samples one point of the all-white atlas and comes
    // out solid.
    font->mMissing = {{pixelHeight * 0.05f, 0}, {pixelHeight * 0.5f, pixelHeight * 0.7f}, {0.5f, 0.5f, 0.5f, 0.5f},
                      pixelHeight * 0.6f};
    // Space needs its own entry, or it would be drawn as a box like every other character here.
    font->mGlyphs[U' '] = {{0, 0}, {0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}, pixelHeight * 0.6f};
    return font;
}

// Null when the file cannot be read or parsed, with the problem logged once per path. The caller
// picks what to do instead.
std::unique_ptr<Font::TrueType> Font::OpenTrueType(const std::filesystem::path& file, float pixelHeight) {
    auto tt = std::make_unique<TrueType>();
    std::string why;
    if (!ReadFile(file, tt->bytes, why)) {
        LogOnce("font not found: " + file.string() + " (" + why + ")", file);
        return nullptr;
    }
    // For a font collection this finds the first font in it; a negative offset means the data is
    // no font stb knows.
    int offset = stbtt_GetFontOffsetForIndex(tt->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&tt->info, tt->bytes.data(), offset)) {
        LogOnce("font cannot be read: " + file.string() + " (not a TrueType font)", file);
        return nullptr;
    }
    // The scale maps ascent minus descent to `pixelHeight`. With an ascent of 1900 and a descent
    // of -500 font units, 48 pixels give 48 / 2400 = 0.02.
    tt->scale = stbtt_ScaleForPixelHeight(&tt->info, pixelHeight);
    return tt;
}

// Starts a font with its name and line metrics, scaled from font units to pixels; at a scale of
// 0.02 an ascent of 1900 becomes 38. Descent keeps its sign, negative below the baseline. Glyphs
// come next, then Finish.
std::unique_ptr<Font> Font::Begin(std::string name, float pixelHeight, const TrueType& tt) {
    std::unique_ptr<Font> font(new Font());
    font->mName = std::move(name);
    font->mPixelHeight = pixelHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&tt.info, &ascent, &descent, &gap);
    font->mAscent = static_cast<float>(ascent) * tt.scale;
    font->mDescent = static_cast<float>(descent) * tt.scale;
    font->mLineGap = static_cast<float>(gap) * tt.scale;
    return font;
}

// Call it after the last glyph is in the table: the picture for unknown characters is copied from
// '?' here. A font without '?' gets a default Glyph for them.
void Font::Finish(std::unique_ptr<Texture2D> atlas, std::unique_ptr<TrueType> tt) {
    mMissing = mGlyphs.count(U'?') ? mGlyphs[U'?'] : Glyph{};
    mAtlas = std::move(atlas);
    mTrueType = std::move(tt);
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, float pixelHeight) {
    std::string name = file.stem().string();
    std::unique_ptr<TrueType> tt = OpenTrueType(file, pixelHeight);
    if (!tt) return MakeFallback(name, pixelHeight);

    // One result array per range, sized before packing because stb writes through the raw pointers
    // stored in `ranges`. Resizing one later would leave its pointer dangling.
    std::vector<std::vector<stbtt_packedchar>> packed(std::size(kRanges));
    std::vector<stbtt_pack_range> ranges(std::size(kRanges));
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        packed[i].resize(static_cast<std::size_t>(kRanges[i].count));
        ranges[i] = {};
        ranges[i].font_size = pixelHeight;
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        ranges[i].num_chars = kRanges[i].count;
        ranges[i].chardata_for_range = packed[i].data();
    }
    // Try a small atlas first; twice the size if the characters do not fit.
    std::unique_ptr<Texture2D> atlas;
    for (int size : {1024, 2048}) {
        auto candidate = std::make_unique<Texture2D>(size, size, TextureFormat::R8, name + "Atlas");
        stbtt_pack_context context;
        // Stride 0 means tightly packed rows, and the 1 is the gap in pixels between characters.
        // If packing cannot start, the loop ends without an atlas and the fallback font is
        // returned.
        if (!stbtt_PackBegin(&context, candidate->mutablePixels().data(), size, size, 0, 1, nullptr)) break;
        int ok = stbtt_PackFontRanges(&context, tt->bytes.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&context);
        if (ok) {
            atlas = std::move(candidate);
            break;
        }
    }
    if (!atlas) {
        LogOnce("font cannot be read: " + file.string() + " (its characters do not fit the atlas)", file);
        return MakeFallback(name, pixelHeight);
    }
    atlas->Apply();

    std::unique_ptr<Font> font = Begin(name, pixelHeight, *tt);
    // The atlas rows are stored as stb wrote them (its top row first), which is texture row 0,
    // so a glyph's top edge has the smaller v.
    for (std::size_t r = 0; r < std::size(kRanges); ++r) {
        for (int i = 0; i < kRanges[r].count; ++i) {
            char32_t cp = kRanges[r].first + static_cast<char32_t>(i);
            // Index 0 is the font's "no such glyph" picture. Leaving those characters out lets
            // GetGlyph answer with the '?' glyph instead. Space is kept regardless, for its
            // advance.
            if (cp != U' ' && stbtt_FindGlyphIndex(&tt->info, static_cast<int>(cp)) == 0) continue;
            float x = 0, y = 0;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(packed[r].data(), atlas->width(), atlas->height(), i, &x, &y, &q, 0);
            Glyph g;
            // stb's y grows downwards from the baseline while offsets here grow upwards, so the
            // bottom edge is -y1. A quad from y0 = -20 to y1 = 5 gives an offset of -5 and a
            // height of 25. The uv likewise puts the bottom edge (t1) before the top (t0).
            g.offset = {q.x0, -q.y1};
            g.size = {q.x1 - q.x0, q.y1 - q.y0};
            g.uv = {q.s0, q.t1, q.s1, q.t0};
            g.advance = packed[r][static_cast<std::size_t>(i)].xadvance;
            font->mGlyphs.emplace(cp, g);
        }
    }
    font->Finish(std::move(atlas), std::move(tt));
    return font;
}

namespace {

std::filesystem::path InterfaceFontFile() { return std::filesystem::path(GYRELL_FONT_DIR) / "DejaVuSans.ttf"; }

bool gInterfaceLoaded = false;

} // namespace

// The files the first Interface() call is going to read, the baked one only if it is found. Empty
// from the moment that call begins, as nothing is left to read.
std::vector<std::filesystem::path> Font::InterfaceFiles() {
    if (gInterfaceLoaded) return {};
    std::vector<std::filesystem::path> files{InterfaceFontFile()};
    if (auto baked = Resources::Locate(kInterfaceBakedResource, {".sdf"})) files.push_back(*baked);
    return files;
}

// Built once, on the first call. A missing or stale bake only costs time, because the field is
// then computed from the font file, and that path ends in a fallback font at worst.
Font& Font::Interface() {
    static std::unique_ptr<Font> font = [] {
        gInterfaceLoaded = true;
        std::filesystem::path file = InterfaceFontFile();
        // Baking the distance field takes a quarter of a second; the build bakes it once.
        if (auto baked = Resources::Locate(kInterfaceBakedResource, {".sdf"}))
            if (auto loaded = LoadBakedDistanceField(*baked, file)) return loaded;
        return LoadDistanceField(file);
    }();
    return *font;
}

// Null means "bake it instead": the font is unreadable, or the baked file is missing, stale or
// malformed. The font file is needed even with a good bake, for the key check and later for
// kerning.
std::unique_ptr<Font> Font::LoadBakedDistanceField(const std::filesystem::path& baked,
                                                   const std::filesystem::path& file, float pixelHeight, int spread) {
    // A font file that cannot be read is reported here once, and the bake it falls back to
    // stays quiet about it.
    std::unique_ptr<TrueType> tt = OpenTrueType(file, pixelHeight);
    if (!tt) return nullptr;
    // The whole file at once (read ahead, or now): the pixels stay where they were read, after
    // the header and the glyphs.
    std::vector<unsigned char> bytes;
    std::string unreadable;
    if (!ReadFile(baked, bytes, unreadable)) return nullptr;
    BakedHeader header{};
    if (bytes.size() < sizeof(header)) return nullptr;
    std::memcpy(&header, bytes.data(), sizeof(header));
    // The magic is compared first, so a foreign file is turned away before the whole font is
    // hashed. The limits on atlas and glyph count keep the size sums below small, at most 4096 x
    // 4096 pixels and 65536 glyphs.
    if (std::memcmp(header.magic, kBakedMagic, sizeof(kBakedMagic)) != 0 ||
        header.key != BakeKey(tt->bytes, pixelHeight, spread) || header.atlasWidth <= 0 || header.atlasWidth > 4096 ||
        header.atlasHeight <= 0 || header.atlasHeight > 4096 || header.glyphCount > 65536)
        return nullptr;
    const std::size_t glyphBytes = std::size_t{header.glyphCount} * sizeof(BakedGlyph);
    const std::size_t pixelBytes = static_cast<std::size_t>(header.atlasWidth) * static_cast<std::size_t>(header.atlasHeight);
    // The size must match exactly, which also rejects a file cut short while being written. With
    // 500 glyphs and a 1024 x 1024 atlas that is 48 + 20000 + 1048576 = 1068624 bytes.
    if (bytes.size() != sizeof(header) + glyphBytes + pixelBytes) return nullptr;
    std::vector<BakedGlyph> glyphs(header.glyphCount);
    std::memcpy(glyphs.data(), bytes.data() + sizeof(header), glyphBytes);
    // Only after the glyphs are copied out: this drops header and glyphs and moves the pixels to
    // the front, so the buffer itself can become the texture's storage.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(sizeof(header) + glyphBytes));
    auto atlas = std::make_unique<Texture2D>(header.atlasWidth, header.atlasHeight, TextureFormat::R8,
                                             file.stem().string() + " SDFAtlas", std::move(bytes));
    atlas->Apply();

    std::unique_ptr<Font> font(new Font());
    font->mName = file.stem().string() + " SDF";
    font->mPixelHeight = header.pixelHeight;
    font->mDistanceSpread = header.spread;
    font->mAscent = header.ascent;
    font->mDescent = header.descent;
    font->mLineGap = header.lineGap;
    font->mGlyphs.reserve(glyphs.size());
    for (const BakedGlyph& b : glyphs)
        font->mGlyphs.emplace(static_cast<char32_t>(b.codepoint),
                              Glyph{{b.offsetX, b.offsetY}, {b.width, b.height}, {b.u0, b.v0, b.u1, b.v1}, b.advance});
    font->Finish(std::move(atlas), std::move(tt));
    return font;
}

// Writes what LoadBakedDistanceField reads: header, glyphs, pixels. Needs the original font bytes
// for the key, so a fallback font is refused, as is a coverage font. On false, `why` (when given)
// says what went wrong.
bool Font::WriteBaked(const std::filesystem::path& baked, std::string* why) const {
    auto fail = [why](std::string message) {
        if (why) *why = std::move(message);
        return false;
    };
    if (mFallback || !mTrueType || !isDistanceField() || !mAtlas) return fail("not a baked distance-field font");
    BakedHeader header{};
    std::memcpy(header.magic, kBakedMagic, sizeof(kBakedMagic));
    header.key = BakeKey(mTrueType->bytes, mPixelHeight, static_cast<int>(mDistanceSpread));
    header.pixelHeight = mPixelHeight;
    header.spread = mDistanceSpread;
    header.ascent = mAscent;
    header.descent = mDescent;
    header.lineGap = mLineGap;
    header.atlasWidth = mAtlas->width();
    header.atlasHeight = mAtlas->height();
    header.glyphCount = static_cast<std::uint32_t>(mGlyphs.size());
    // In codepoint order, so the same font always writes the same bytes.
    std::vector<BakedGlyph> glyphs;
    glyphs.reserve(mGlyphs.size());
    for (const auto& [cp, g] : mGlyphs)
        glyphs.push_back({static_cast<std::uint32_t>(cp), g.offset.x, g.offset.y, g.size.x, g.size.y, g.uv.x, g.uv.y,
                          g.uv.z, g.uv.w, g.advance});
    std::sort(glyphs.begin(), glyphs.end(),
              [](const BakedGlyph& a, const BakedGlyph& b) { return a.codepoint < b.codepoint; });
    std::ofstream out(baked, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(glyphs.data()), static_cast<std::streamsize>(glyphs.size() * sizeof(BakedGlyph)));
    const auto& pixels = mAtlas->pixels();
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    // Closing flushes the last buffered bytes, so a full disk may show only now; the stream is
    // tested after it. A failed open or an earlier failed write is caught by the same test.
    out.close();
    if (!out) return fail("cannot write " + baked.string() + ": " + std::strerror(errno));
    return true;
}

// Bakes in three steps: compute each character's field, pack the fields into the smaller atlas
// that holds them, then copy the pixels and record the metrics.
std::unique_ptr<Font> Font::LoadDistanceField(const std::filesystem::path& file, float pixelHeight, int spread) {
    std::string name = file.stem().string() + " SDF";
    std::unique_ptr<TrueType> tt = OpenTrueType(file, pixelHeight);
    if (!tt) return MakeFallback(name, pixelHeight);

    // Each glyph's distances: 128 on the outline, `spread` pixels to 0 outside and 255 inside.
    struct Baked {
        char32_t cp;
        std::vector<unsigned char> pixels;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        float advance = 0;
    };
    std::vector<Baked> baked;
    // The change in value per pixel of distance. With a spread of 8 it is 16, so 8 pixels outside
    // the outline the value is 128 - 8 * 16 = 0.
    const float perPixel = 128.0f / static_cast<float>(spread);
    for (const Range& range : kRanges)
        for (int i = 0; i < range.count; ++i) {
            char32_t cp = range.first + static_cast<char32_t>(i);
            if (cp != U' ' && stbtt_FindGlyphIndex(&tt->info, static_cast<int>(cp)) == 0) continue;
            Baked b;
            b.cp = cp;
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&tt->info, static_cast<int>(cp), &advance, &bearing);
            b.advance = static_cast<float>(advance) * tt->scale;
            unsigned char* sdf = stbtt_GetCodepointSDF(&tt->info, tt->scale, static_cast<int>(cp), spread, 128, perPixel,
                                                        &b.w, &b.h, &b.xoff, &b.yoff);
            // Characters without an outline, such as space, yield no bitmap. They stay in the list
            // with size zero so that their advance is kept.
            if (sdf) {
                b.pixels.assign(sdf, sdf + static_cast<std::ptrdiff_t>(b.w) * b.h);
                stbtt_FreeSDF(sdf, nullptr);
            } else {
                b.w = b.h = 0;
            }
            baked.push_back(std::move(b));
        }

    // Pack them, a pixel apart so bilinear sampling never reaches a neighbour.
    std::unique_ptr<Texture2D> atlas;
    std::vector<stbrp_rect> rects(baked.size());
    for (int size : {1024, 2048}) {
        for (std::size_t i = 0; i < baked.size(); ++i) {
            // Set up afresh for each atlas size, since a failed attempt has already written
            // positions. Entry i belongs to baked[i], which the copy loop below relies on. A
            // 20-pixel-wide field asks for 21; an empty one asks for nothing.
            rects[i] = {};
            rects[i].id = static_cast<int>(i);
            rects[i].w = baked[i].w ? baked[i].w + 1 : 0;
            rects[i].h = baked[i].h ? baked[i].h + 1 : 0;
        }
        // As many nodes as the atlas is wide, which lets the packer work without rounding widths
        // up.
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(size));
        stbrp_context context;
        stbrp_init_target(&context, size, size, nodes.data(), size);
        if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) {
            atlas = std::make_unique<Texture2D>(size, size, TextureFormat::R8, name + "Atlas");
            break;
        }
    }
    if (!atlas) {
        LogOnce("font cannot be read: " + file.string() + " (its characters do not fit the atlas)", file);
        return MakeFallback(name, pixelHeight);
    }
    std::unique_ptr<Font> font = Begin(name, pixelHeight, *tt);
    font->mDistanceSpread = static_cast<float>(spread);
    auto& pixels = atlas->mutablePixels();
    const auto aw = static_cast<float>(atlas->width()), ah = static_cast<float>(atlas->height());
    for (std::size_t i = 0; i < baked.size(); ++i) {
        const Baked& b = baked[i];
        Glyph g;
        g.advance = b.advance;
        // An empty glyph keeps its default rectangle and sets only its advance.
        if (b.w > 0) {
            // Rows as the bitmap has them (top first), as the coverage atlas stores them.
            for (int y = 0; y < b.h; ++y)
                std::copy_n(b.pixels.begin() + static_cast<std::ptrdiff_t>(y) * b.w, b.w,
                            pixels.begin() + static_cast<std::ptrdiff_t>(rects[i].y + y) * atlas->width() + rects[i].x);
            // `yoff` is the bitmap's top edge with y growing downwards, so the bottom edge upwards
            // is -(yoff + h): a top of -30 and a height of 38 give -8. The extra packing pixel is
            // left out of size and uv.
            g.offset = {static_cast<float>(b.xoff), -static_cast<float>(b.yoff + b.h)};
            g.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
            g.uv = {static_cast<float>(rects[i].x) / aw, static_cast<float>(rects[i].y + b.h) / ah,
                    static_cast<float>(rects[i].x + b.w) / aw, static_cast<float>(rects[i].y) / ah};
        }
        font->mGlyphs.emplace(b.cp, g);
    }
    atlas->Apply();
    font->Finish(std::move(atlas), std::move(tt));
    return font;
}

const Glyph& Font::GetGlyph(char32_t codepoint) const {
    auto it = mGlyphs.find(codepoint);
    return it == mGlyphs.end() ? mMissing : it->second;
}

// The pair adjustment in pixels to add between two advances; 0 for a font without TrueType data.
float Font::Kerning(char32_t left, char32_t right) const {
    if (!mTrueType) return 0;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&mTrueType->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           mTrueType->scale;
}

// Width in pixels, at the font's own pixel height, of the text up to its first line break. "AV"
// gives A's advance, plus the pair's kerning, plus V's advance.
float Font::MeasureWidth(std::string_view utf8) const {
    float width = 0;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = NextCodepoint(utf8, pos);
        if (cp == U'\n') break;
        if (previous) width += Kerning(previous, cp);
        width += GetGlyph(cp).advance;
        previous = cp;
    }
    return width;
}

// Decodes one character at `pos`, which must be inside the text, and moves `pos` past it.
// Malformed input gives U+FFFD and moves one byte, so a loop over any text ends.
char32_t NextCodepoint(std::string_view s, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    // The lead byte's top bits tell how many bytes follow: 0 to 3, or -1 for a byte that cannot
    // start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++pos;
        return c;
    }
    // A stray continuation byte, or a sequence cut off by the end of the text.
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte, then each following byte adds six. For C3 A9: C3 &
    // 1F = 3, shifted to C0, and with 29 it makes E9, the letter é.
    char32_t cp = c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char next = byte(pos + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Steps over the lead byte only, so the byte that broke the sequence is decoded next
            // as a possible start of its own.
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

} // namespace engine
