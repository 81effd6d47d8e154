/*
 * Checks the colours and background picture of each factory type, and what a caller gets for an
 * unknown letter or an impossible size. The first test keeps one picture per type to compare them
 * in pairs; the second also reads the log, where the fallback must be reported.
 */
#include "content/factory/FactoryTheme.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>


namespace {

TEST(FactoryThemeTest, TypesHaveTheirOwnColoursAndPictures) {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (char type : {'A', 'B', 'C'}) {
        content::FactoryTheme theme = content::ThemeOf(type);
        EXPECT_NE(theme.floor, theme.wall) << type;
        std::vector<std::uint8_t> pixels = content::BackgroundPixels(type, 32, 48);
        ASSERT_EQ(pixels.size(), 32u * 48u * 4u);
        // Byte 3 of each four is alpha, so the picture must be opaque throughout; ASSERT stops at
        // the first miss.
        for (std::size_t i = 3; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i], 255) << type;
        // Top and bottom rows differ: the gradient runs down the picture.
        EXPECT_NE(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4),
                  std::vector<std::uint8_t>(pixels.end() - 4, pixels.end())) << type;
        EXPECT_EQ(content::BackgroundPixels(type, 32, 48), pixels) << type;  // the same every time
        pictures.push_back(pixels);
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);
    EXPECT_NE(content::ThemeOf('A').floor, content::ThemeOf('B').floor);
    EXPECT_NE(content::ThemeOf('B').floor, content::ThemeOf('C').floor);
}

TEST(FactoryThemeTest, BadArgumentsAreSafe) {
    engine::LogCapture log;
    EXPECT_EQ(content::ThemeOf('Z').floor, content::ThemeOf('A').floor);
    EXPECT_TRUE(log.Contains("unknown factory type 'Z': using the theme of A"));
    EXPECT_TRUE(content::BackgroundPixels('A', 0, 10).empty());
    EXPECT_TRUE(content::BackgroundPixels('A', 10, -1).empty());
    // An unknown letter still gives a whole picture: 4 × 4 pixels × 4 bytes = 64.
    EXPECT_EQ(content::BackgroundPixels('Q', 4, 4).size(), 64u);
}

} // namespace
