#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The build draws the game's atlas beside the binary twice: raw (what the game loads) and PNG.
std::filesystem::path GameAtlas(const char* extension) {
    return std::filesystem::path(GYRELL_BINARY).parent_path() / "generated-assets" / "Gyrell" / "UI" /
           (std::string("Atlas") + extension);
}

class SpriteAtlasTest : public ::testing::Test {
protected:
    // No asset roots: the game's atlas is not found, so only the atlases a test loads hold sprites.
    void SetUp() override {
        Log::SetStderrEnabled(false);
        Resources::SetRoot(empty.path());
        Sprites::Clear();
    }
    void TearDown() override {
        Sprites::Clear();
        Resources::SetRoot("assets");
        Log::SetStderrEnabled(true);
    }
    TempDir empty;
};

TEST_F(SpriteAtlasTest, RawAndPngAtlasesLoadTheSamePixelsAndSprites) {
    ASSERT_TRUE(Sprites::LoadAtlas(GameAtlas(".png").string()));
    const Sprite fromPng = *Sprites::Find("coin");
    const std::vector<std::uint8_t> pngPixels = static_cast<const Texture2D*>(fromPng.texture)->pixels();
    Sprites::Clear();
    ASSERT_TRUE(Sprites::LoadAtlas(GameAtlas(".rgba").string()));
    const Sprite& fromRaw = *Sprites::Find("coin");
    const auto* rawTexture = static_cast<const Texture2D*>(fromRaw.texture);
    EXPECT_EQ(rawTexture->pixels(), pngPixels);  // both bottom row first
    EXPECT_EQ(fromRaw.uv.x, fromPng.uv.x);
    EXPECT_EQ(fromRaw.uv.y, fromPng.uv.y);
    EXPECT_EQ(fromRaw.size, fromPng.size);
    // An atlas loaded by path is not the game's: the interface font keeps its own texture.
    EXPECT_EQ(rawTexture->glyphTexture(), nullptr);
}

TEST_F(SpriteAtlasTest, DamagedOrUnindexedRawAtlasIsLoggedAndRefused) {
    TempDir dir;
    std::ofstream(dir / "cut.rgba", std::ios::binary) << "GYRLRGBA\x04";
    std::ofstream(dir / "cut.txt") << "coin 0 0 1 1 0 0 0 0\n";
    std::filesystem::copy_file(GameAtlas(".rgba"), dir / "lonely.rgba");
    LogCapture capture;
    EXPECT_FALSE(Sprites::LoadAtlas((dir / "cut.rgba").string()));
    EXPECT_FALSE(Sprites::LoadAtlas((dir / "lonely.rgba").string()));
    EXPECT_EQ(capture.CountContaining("cut.rgba cannot be read: not a raw RGBA picture"), 1u);
    EXPECT_EQ(capture.CountContaining("lonely.txt cannot be read"), 1u);
}

} // namespace
