/*
 * Checks that a distance-field font written to a file loads back identical to the freshly baked
 * one, and that files which do not fit are refused. The suite bakes one font and writes sans.sdf
 * once; the tests share both, so they must not alter them and write their own files under other
 * names. FilePrefetch is shared as well, so each Start is paired with a Reset.
 */
#include "engine/core/FilePrefetch.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// The tests read these installed fonts, so they fail on a machine without them.
const std::filesystem::path kFontDir = "/usr/share/fonts/truetype/dejavu";
const std::filesystem::path kSans = kFontDir / "DejaVuSans.ttf";

// One bake of the interface font for the whole suite: it takes a quarter of a second.
class FontBakeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sDir = new TempDir();
        // The suite owns the raw pointer from here until TearDownTestSuite deletes it.
        sFresh = engine::Font::LoadDistanceField(kSans).release();
        // A font that cannot be loaded comes back as a fallback rather than null, so a missing
        // file has to be caught here.
        ASSERT_FALSE(sFresh->isFallback());
        std::string why;
        ASSERT_TRUE(sFresh->WriteBaked(*sDir / "sans.sdf", &why)) << why;
    }
    static void TearDownTestSuite() {
        delete sFresh;
        delete sDir;
    }
    static std::string Bytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        std::filesystem::path file = *sDir / name;
        // The temporary stream closes at the end of this statement, so the file is complete when
        // its path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    static inline TempDir* sDir = nullptr;
    static inline engine::Font* sFresh = nullptr;
};

TEST_F(FontBakeTest, ABakedFileGivesTheSameFontAsBakingAtStartUp) {
    // Its bytes read ahead at start-up, font file and bake alike, give the same font.
    engine::FilePrefetch::Start({kSans, *sDir / "sans.sdf"});
    auto ahead = engine::Font::LoadBakedDistanceField(*sDir / "sans.sdf", kSans);
    // Drops the bytes read ahead, so that the load below goes without them.
    engine::FilePrefetch::Reset();
    ASSERT_NE(ahead, nullptr);
    // Compared inside EXPECT_TRUE so that a failure does not print the whole atlas.
    EXPECT_TRUE(ahead->atlas().pixels() == sFresh->atlas().pixels());
    EXPECT_EQ(ahead->MeasureWidth("Привет, AVA €1.5K"), sFresh->MeasureWidth("Привет, AVA €1.5K"));

    auto loaded = engine::Font::LoadBakedDistanceField(*sDir / "sans.sdf", kSans);
    ASSERT_NE(loaded, nullptr);
    const engine::Font& fresh = *sFresh;
    EXPECT_EQ(loaded->name(), fresh.name());
    EXPECT_TRUE(loaded->isDistanceField());
    EXPECT_EQ(loaded->distanceSpread(), fresh.distanceSpread());
    EXPECT_EQ(loaded->pixelHeight(), fresh.pixelHeight());
    EXPECT_EQ(loaded->ascent(), fresh.ascent());
    EXPECT_EQ(loaded->descent(), fresh.descent());
    EXPECT_EQ(loaded->lineGap(), fresh.lineGap());
    ASSERT_EQ(loaded->atlas().width(), fresh.atlas().width());
    ASSERT_EQ(loaded->atlas().height(), fresh.atlas().height());
    EXPECT_TRUE(loaded->atlas().pixels() == fresh.atlas().pixels());
    // Every character of the baked ranges, and one outside them (drawn as '?').
    for (char32_t cp = 0x20; cp < 0x2200; ++cp) {
        // The loop covers U+0020 to U+21FF and includes characters the font lacks; both fonts must
        // agree on those too.
        ASSERT_EQ(loaded->HasGlyph(cp), fresh.HasGlyph(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
        const engine::Glyph& a = loaded->GetGlyph(cp);
        const engine::Glyph& b = fresh.GetGlyph(cp);
        ASSERT_TRUE(a.offset == b.offset && a.size == b.size && a.uv == b.uv && a.advance == b.advance)
            << "U+" << std::hex << static_cast<unsigned>(cp);
    }
    // Kerning still comes from the font file.
    EXPECT_NE(fresh.Kerning(U'A', U'V'), 0.0f);
    // The check above that the pair is not zero gives this comparison its force: two fonts without
    // kerning would be equal as well.
    EXPECT_EQ(loaded->Kerning(U'A', U'V'), fresh.Kerning(U'A', U'V'));
    EXPECT_EQ(loaded->MeasureWidth("Привет, AVA €1.5K"), fresh.MeasureWidth("Привет, AVA €1.5K"));
    // The same font writes the same bytes.
    ASSERT_TRUE(loaded->WriteBaked(*sDir / "again.sdf"));
    // Writing from a loaded font loses nothing, so a load and a write can be repeated without
    // drift.
    EXPECT_TRUE(Bytes(*sDir / "again.sdf") == Bytes(*sDir / "sans.sdf"));
}

TEST_F(FontBakeTest, AStaleOrDamagedBakedFileIsRefusedSoTheFontIsBakedAfresh) {
    const std::string good = Bytes(*sDir / "sans.sdf");
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string otherKey = good;
    // XOR with a nonzero value always changes the byte, whatever it was.
    otherKey[9] = static_cast<char>(otherKey[9] ^ 0x5A);
    struct Case {
        const char* what;
        std::filesystem::path baked;
        std::filesystem::path font;
        float pixelHeight;
        int spread;
    };
    // The first six cases spoil the baked file; the last four keep the good one and change what is
    // asked of it: font, size or spread.
    const Case cases[] = {
        {"missing file", *sDir / "none.sdf", kSans, 32, 6},
        {"empty file", Write("empty.sdf", ""), kSans, 32, 6},
        {"cut short", Write("short.sdf", good.substr(0, good.size() / 2)), kSans, 32, 6},
        {"trailing bytes", Write("long.sdf", good + "x"), kSans, 32, 6},
        {"not a baked font", Write("magic.sdf", badMagic), kSans, 32, 6},
        {"damaged key", Write("key.sdf", otherKey), kSans, 32, 6},
        {"baked from another font file", *sDir / "sans.sdf", kFontDir / "DejaVuSans-Bold.ttf", 32, 6},
        {"baked at another size", *sDir / "sans.sdf", kSans, 24, 6},
        {"baked with another spread", *sDir / "sans.sdf", kSans, 32, 4},
        {"font file missing", *sDir / "sans.sdf", *sDir / "none.ttf", 32, 6},
    };
    // Both passes must refuse the same cases, whether or not the bytes were read ahead.
    for (const bool ahead : {false, true}) {
        for (const Case& c : cases) {
            if (ahead) engine::FilePrefetch::Start({c.font, c.baked});
            EXPECT_EQ(engine::Font::LoadBakedDistanceField(c.baked, c.font, c.pixelHeight, c.spread), nullptr)
                << c.what << (ahead ? ", read ahead" : "");
            // Keeps bytes read ahead for one case from reaching the next.
            engine::FilePrefetch::Reset();
        }
    }
}

TEST_F(FontBakeTest, OnlyDistanceFieldFontsAreWritten) {
    engine::Log::SetStderrEnabled(false);
    auto coverage = engine::Font::Load(kSans, 16);
    auto fallback = engine::Font::LoadDistanceField(*sDir / "none.ttf");
    engine::Log::SetStderrEnabled(true);
    std::string why;
    // A coverage font loads normally but has no distance field to write, and the refusal must give
    // a reason.
    EXPECT_FALSE(coverage->WriteBaked(*sDir / "coverage.sdf", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(fallback->WriteBaked(*sDir / "fallback.sdf"));
    // Here the font is fine and the folder is missing, so the reason has to name the path.
    EXPECT_FALSE(sFresh->WriteBaked(*sDir / "no-such-folder" / "sans.sdf", &why));
    EXPECT_NE(why.find("no-such-folder"), std::string::npos);
}

} // namespace
