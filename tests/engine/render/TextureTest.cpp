/*
 * Checks how pictures get from disk into textures, and what callers receive when a file is missing
 * or damaged. The texture tests write files into a temporary folder made the resource root, then
 * load them by name through a process-wide cache. The image tests below go straight to the PNG and
 * raw RGBA readers and look at the reasons given for failure. The last tests build textures in
 * memory and check how pixel data is fitted to size and format.
 */
#include "engine/core/FilePrefetch.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

class TextureTest : public ::testing::Test {
protected:
    // The cache and the resource root are static, so both are set afresh here. Without the clear,
    // a name loaded by an earlier test could be answered from the cache instead of this test's
    // folder.
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Texture2D::ClearCache();
        engine::Resources::SetRoot(dir.path());
    }
    void TearDown() override {
        engine::Texture2D::ClearCache();
        engine::Resources::SetRoot("assets");
        engine::Log::SetStderrEnabled(true);
    }
    TempDir dir;
};

// The file's top row ends up at y 1 and its bottom row at y 0, so red is read at (0, 1) and blue
// at (0, 0).
TEST_F(TextureTest, LoadsPicturesBottomRowFirst) {
    // 2 × 2: top row red, green; bottom row blue, white (files store the top row first).
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::filesystem::create_directories(dir / "Sprites");
    ASSERT_TRUE(engine::WritePngFile(dir / "Sprites" / "quad.png", 2, 2, rgba));
    const engine::Texture2D* t = engine::Texture2D::Load("Sprites/quad");
    // Load answers a failure with the shared white texture and not with null, so success is tested
    // by comparing addresses.
    ASSERT_NE(t, &engine::Texture2D::White());
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->GetPixel(0, 1), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t->GetPixel(0, 0), glm::vec4(0, 0, 1, 1));
    EXPECT_NEAR(t->GetPixel(1, 0).a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(engine::Texture2D::Load("Sprites/quad"), t);  // loaded once, kept
}

TEST_F(TextureTest, MissingOrDamagedPicturesFallBackToPlainColourLoggedOnce) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(dir / "broken.png") << "\x89PNG but not really";
    engine::LogCapture capture;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine::Texture2D::Load("nothing/here"), &engine::Texture2D::White());
        EXPECT_EQ(engine::Texture2D::Load("broken"), &engine::Texture2D::White());
        // TryLoad reports the failure as null where Load substitutes white. Both share the one
        // warning: "broken" is requested six times in the loop and logged once.
        EXPECT_EQ(engine::Texture2D::TryLoad("broken"), nullptr);
    }
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "texture not found: nothing/here"), 1u);
    EXPECT_EQ(capture.CountContaining("broken.png"), 1u);
    // Paths that would leave the assets folder load nothing either.
    EXPECT_EQ(engine::Texture2D::Load("../outside"), &engine::Texture2D::White());
}

TEST(ImageFileTest, PngRoundTripAndUnwritablePath) {
    TempDir dir;
    std::vector<std::uint8_t> rgba(3 * 2 * 4);
    // The largest value is 23 * 10 = 230, so all 24 bytes are distinct and a swapped channel or
    // row would show in the comparison.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 10);
    ASSERT_TRUE(engine::WritePngFile(dir / "a.png", 3, 2, rgba.data()));
    engine::ImageData image;
    ASSERT_TRUE(engine::ReadImageFile(dir / "a.png", image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.rgba, rgba);
    std::string why;
    // The parent folders do not exist and the writer is expected to fail with a reason, not to
    // create them.
    EXPECT_FALSE(engine::WritePngFile(dir / "no" / "such" / "dir.png", 3, 2, rgba.data(), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(engine::ReadImageFile(dir / "missing.png", image, &why));
}

// Writes a raw RGBA file: the magic, width and height (little-endian), then `pixelBytes`.
void WriteRaw(const std::filesystem::path& path, std::string_view magic, std::uint32_t width, std::uint32_t height,
              std::size_t pixelBytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(magic.data(), static_cast<std::streamsize>(magic.size()));
    // Each number is written lowest byte first whatever the host's byte order: 3 becomes 03 00 00
    // 00.
    for (std::uint32_t v : {width, height})
        for (int shift = 0; shift < 32; shift += 8) out.put(static_cast<char>((v >> shift) & 0xFF));
    for (std::size_t i = 0; i < pixelBytes; ++i) out.put(static_cast<char>(i * 7));
}

// Read from the file or from the bytes read ahead at start-up, a picture is the same and a
// damaged file is refused for the same reason.
TEST(ImageFileTest, RawRgbaFilesReadAsStoredAndDamagedOnesAreRefusedWithTheReason) {
    TempDir dir;
    WriteRaw(dir / "good.rgba", "GYRLRGBA", 3, 2, 3 * 2 * 4);
    struct Case {
        const char* name;
        std::string_view magic;
        std::uint32_t width, height;
        std::size_t pixelBytes;
        const char* reason;
    };
    // A 3 by 2 picture needs 3 * 2 * 4 = 24 bytes, so 23 and 25 are each off by one. The zero
    // width matches its empty pixel data and needs a range check of its own. The huge sides must
    // be refused by range too, since their byte count would overflow 64 bits.
    const Case cases[] = {
        {"png.rgba", "\x89PNG\r\n\x1a\n", 3, 2, 24, "not a raw RGBA picture"},
        {"short.rgba", "GYRLRGBA", 3, 2, 23, "not 24"},
        {"long.rgba", "GYRLRGBA", 3, 2, 25, "not 24"},
        {"empty.rgba", "GYRLRGBA", 0, 2, 0, "out of range"},
        {"huge.rgba", "GYRLRGBA", 0xFFFFFFFFu, 0xFFFFFFFFu, 0, "out of range"},
        {"header.rgba", "GYRL", 0, 0, 0, "not a raw RGBA picture"},
    };
    for (const Case& c : cases) {
        // WriteRaw adds eight bytes of size after the magic, so a file that ends inside the magic
        // is written directly.
        if (std::string_view(c.name) == "header.rgba") std::ofstream(dir / c.name, std::ios::binary) << c.magic;
        else WriteRaw(dir / c.name, c.magic, c.width, c.height, c.pixelBytes);
    }
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read from the file");
        if (ahead) {
            std::vector<std::filesystem::path> files{dir / "good.rgba"};
            for (const Case& c : cases) files.push_back(dir / c.name);
            // The damaged files are handed over as well, so the second pass puts the same refusals
            // to the bytes read ahead.
            engine::FilePrefetch::Start(files);
        }
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        std::string why;
        ASSERT_TRUE(engine::ReadRawRgbaFile(dir / "good.rgba", width, height, rgba, &why)) << why;
        EXPECT_EQ(width, 3);
        EXPECT_EQ(height, 2);
        ASSERT_EQ(rgba.size(), 24u);
        // WriteRaw stores i * 7 at index i, so byte 5 is 35.
        EXPECT_EQ(rgba[5], 35);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Cleared so that a reason left by the previous case cannot satisfy this one.
            why.clear();
            EXPECT_FALSE(engine::ReadRawRgbaFile(dir / c.name, width, height, rgba, &why));
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
        EXPECT_FALSE(engine::ReadRawRgbaFile(dir / "missing.rgba", width, height, rgba, &why));
        EXPECT_FALSE(why.empty());
        // Read-ahead data is process-wide, so it is dropped before another test can be served from
        // it.
        engine::FilePrefetch::Reset();
    }
}

// A 2 by 1 RGBA picture takes 8 bytes. Given 5, the rest is filled with zeros and the last byte is
// 0; given 12, the surplus is cut and byte 7 keeps its value of 8.
TEST(Texture2DTest, TakesPixelsMadeElsewhereAtThePictureSize) {
    struct Case {
        std::size_t given;
        std::uint8_t lastByte;  // of the 2 x 1 RGBA picture
    };
    for (Case c : {Case{8, 8}, Case{5, 0}, Case{12, 8}}) {
        SCOPED_TRACE(c.given);
        std::vector<std::uint8_t> pixels(c.given);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i + 1);
        const engine::Texture2D t(2, 1, engine::TextureFormat::RGBA32, "made", std::move(pixels));
        ASSERT_EQ(t.pixels().size(), 8u);
        EXPECT_EQ(t.pixels()[0], 1);
        EXPECT_EQ(t.pixels()[7], c.lastByte);
    }
}

TEST(Texture2DTest, CoverageTexturesKeepOnlyAlpha) {
    engine::Texture2D t(2, 1, engine::TextureFormat::R8);
    t.SetPixel(0, 0, {0.2f, 0.4f, 0.6f, 0.5f});
    // 0.5 * 255 = 127.5 is rounded up to 128. The colour channels are not stored, and reading the
    // pixel gives them back as 1.
    EXPECT_EQ(t.pixels()[0], 128);
    EXPECT_EQ(t.GetPixel(0, 0), glm::vec4(1, 1, 1, 128 / 255.0f));
    auto version = t.contentVersion();
    t.Apply();
    EXPECT_GT(t.contentVersion(), version);
    t.SetPixel(5, 5, {1, 1, 1, 1});  // outside: ignored
}

} // namespace
