#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::TextAnchor;

class TextMeshTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    engine::TextMesh& Make(const std::string& text) {
        engine::TextMesh& t = scene.CreateObject("Label").AddComponent<engine::TextMesh>();
        t.SetText(text);
        return t;
    }

    engine::Scene scene;
};

TEST_F(TextMeshTest, FeedsItsRendererWithGlyphQuads) {
    engine::TextMesh& text = Make("+1.5K");
    auto* renderer = text.gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material().shader().kind(), engine::ShaderKind::Text);
    const engine::Mesh& mesh = text.mesh();
    EXPECT_EQ(renderer->mesh(), &mesh);
    EXPECT_EQ(mesh.triangleCount(), 5u * 2);  // two triangles a character
    // Blanks advance the pen but draw nothing.
    text.SetText("a b");
    EXPECT_EQ(text.mesh().triangleCount(), 2u * 2);
    text.SetText("");
    EXPECT_EQ(text.mesh().triangleCount(), 0u);
    text.SetColor({1, 0, 0, 1});
    EXPECT_EQ(renderer->material().color(), glm::vec4(1, 0, 0, 1));
}

TEST_F(TextMeshTest, AnchorPlacesTheBlockAroundTheOrigin) {
    struct Case {
        TextAnchor anchor;
        float centreX;  // -1 block left of the origin, 0 centred, +1 right of it (in half widths)
        float centreY;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 1, -1},   {TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::LowerRight, -1, 1},
        {TextAnchor::UpperCenter, 0, -1}, {TextAnchor::MiddleLeft, 1, 0},
    };
    engine::TextMesh& text = Make("Gyrell");
    for (const Case& c : cases) {
        text.SetAnchor(c.anchor);
        const engine::Bounds& b = text.mesh().bounds();
        SCOPED_TRACE(static_cast<int>(c.anchor));
        // Glyph boxes sit a little inside the line box, so allow a quarter of the extent.
        EXPECT_NEAR(b.center.x, c.centreX * b.extents.x, b.extents.x * 0.25f);
        EXPECT_NEAR(b.center.y, c.centreY * b.extents.y, b.extents.y * 0.5f);
    }
}

TEST_F(TextMeshTest, SizeFollowsCharacterSizeFontSizeAndLines) {
    engine::TextMesh& text = Make("H");
    text.SetAnchor(TextAnchor::LowerLeft);
    float oneLine = text.mesh().bounds().size().y;
    // By default a line is about characterSize units tall; a capital is most of it.
    EXPECT_GT(oneLine, 0.5f);
    EXPECT_LT(oneLine, 1.0f);
    text.SetCharacterSize(2);
    EXPECT_NEAR(text.mesh().bounds().size().y, 2 * oneLine, 1e-4);
    text.SetCharacterSize(1);
    text.SetFontSize(20);
    EXPECT_NEAR(text.mesh().bounds().size().y, 2 * oneLine, 1e-4);
    text.SetFontSize(0);
    text.SetText("H\nH\nH");
    EXPECT_EQ(text.mesh().triangleCount(), 6u);
    EXPECT_GT(text.mesh().bounds().size().y, 2.5f * oneLine);
}

TEST(FontTest, DecodesUtf8AndReplacesBadBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> codepoints;
    };
    const Case cases[] = {
        {"Ab", {U'A', U'b'}},
        {"\xC3\xA9", {0xE9}},                   // é
        {"\xE2\x82\xAC" "5", {0x20AC, U'5'}},   // €5
        {"\xF0\x9F\x98\x80", {0x1F600}},        // four bytes
        {"\x80" "a", {0xFFFD, U'a'}},           // stray continuation byte
        {"\xE2\x82", {0xFFFD, 0xFFFD}},         // cut off by the end
        {"\xC3" "a", {0xFFFD, U'a'}},           // bad continuation
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        for (std::size_t pos = 0; pos < c.text.size();) got.push_back(engine::NextCodepoint(c.text, pos));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

TEST(FontTest, DefaultFontHasLatinGreekAndCyrillic) {
    engine::Font& font = engine::Font::Default();
    ASSERT_FALSE(font.isFallback()) << "DejaVu Sans missing from the system font folder";
    for (char32_t c : {U'A', U'z', U'0', U'+', char32_t(0xE9), char32_t(0x3A9), char32_t(0x416), char32_t(0x20AC)})
        EXPECT_TRUE(font.HasGlyph(c)) << static_cast<std::uint32_t>(c);
    EXPECT_FALSE(font.HasGlyph(0x4E2D));  // CJK draws as '?'
    EXPECT_EQ(font.GetGlyph(0x4E2D).advance, font.GetGlyph(U'?').advance);
    EXPECT_GT(font.MeasureWidth("WW"), font.MeasureWidth("ii"));
    EXPECT_EQ(font.atlas().format(), engine::TextureFormat::R8);
}

TEST(FontTest, InterfaceFontHoldsDistancesAroundEachOutline) {
    engine::Font& font = engine::Font::Interface();
    ASSERT_FALSE(font.isFallback());
    ASSERT_TRUE(font.isDistanceField());
    EXPECT_FALSE(engine::Font::Default().isDistanceField());
    for (char32_t c : {U'A', U'9', char32_t(0x416), char32_t(0xE9)}) EXPECT_TRUE(font.HasGlyph(c));
    // 'l' is a plain upright bar: its middle is inside, its box's corners outside by the spread.
    const engine::Glyph& g = font.GetGlyph(U'l');
    const engine::Texture2D& atlas = font.atlas();
    auto value = [&](float u, float v) {
        return atlas.GetPixel(static_cast<int>(u * static_cast<float>(atlas.width())),
                              static_cast<int>(v * static_cast<float>(atlas.height()))).a;
    };
    float inside = value((g.uv.x + g.uv.z) / 2, (g.uv.y + g.uv.w) / 2);
    float corner = value(g.uv.x + 0.5f / static_cast<float>(atlas.width()), g.uv.w + 0.5f / static_cast<float>(atlas.height()));
    EXPECT_GT(inside, 0.5f);
    EXPECT_LT(corner, 0.1f);
    // The box holds the ink plus the spread on each side; the pen still moves by the advance.
    EXPECT_GT(g.size.x, 2 * font.distanceSpread());
    EXPECT_NEAR(font.MeasureWidth("ll"), 2 * g.advance + font.Kerning(U'l', U'l'), 1e-3f);
    // A missing file falls back to boxes, which are not distances.
    engine::Log::SetStderrEnabled(false);
    EXPECT_FALSE(engine::Font::LoadDistanceField("/nonexistent/font.ttf")->isDistanceField());
    engine::Log::SetStderrEnabled(true);
}

TEST(FontTest, MissingOrDamagedFontFallsBackToBoxesLoggedOnce) {
    engine::Log::SetStderrEnabled(false);
    TempDir dir;
    std::filesystem::path damaged = dir / "damaged.ttf";
    std::ofstream(damaged) << "not a font";
    engine::LogCapture capture;
    // Both bakings read the file the same way; a path is reported once whichever asks.
    using Loader = std::unique_ptr<engine::Font> (*)(const std::filesystem::path&);
    const Loader loaders[] = {[](const std::filesystem::path& f) { return engine::Font::Load(f); },
                              [](const std::filesystem::path& f) { return engine::Font::LoadDistanceField(f); }};
    for (int i = 0; i < 2; ++i) {
        for (Loader load : loaders) {
            auto missing = load(dir / "missing.ttf");
            EXPECT_TRUE(missing->isFallback());
            auto bad = load(damaged);
            EXPECT_TRUE(bad->isFallback());
            EXPECT_GT(bad->GetGlyph(U'x').size.x, 0);  // a box still shows where the text stands
        }
    }
    EXPECT_EQ(capture.CountContaining((dir / "missing.ttf").string()), 1u);
    EXPECT_EQ(capture.CountContaining(damaged.string()), 1u);
    engine::Log::SetStderrEnabled(true);
}

} // namespace
