#include "engine/render/ImageFile.h"
#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <glm/vec3.hpp>
#include <string>

namespace {

// Mean colour of a square of pixels around (x, y), pixels from the top-left corner.
glm::vec3 Mean(const engine::ImageData& image, int x, int y, int half = 4) {
    glm::vec3 sum(0);
    int count = 0;
    for (int py = y - half; py <= y + half; ++py)
        for (int px = x - half; px <= x + half; ++px) {
            const std::size_t at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) +
                                    static_cast<std::size_t>(px)) * 4;
            sum += glm::vec3(image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]);
            ++count;
        }
    return sum / static_cast<float>(count);
}

// Pixels of a box that are nearly white (the labels' colour).
int WhitePixels(const engine::ImageData& image, int x0, int y0, int x1, int y1) {
    int white = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                    static_cast<std::size_t>(x)) * 4;
            if (image.rgba[at] > 220 && image.rgba[at + 1] > 220 && image.rgba[at + 2] > 220) ++white;
        }
    return white;
}

TEST(WindowsScreenshotTest, TheDemoWindowIsDrawnOnItsCanvasAndAPressedButtonLooksPressed) {
    TempDir dir;
    const std::string normal = (dir / "normal.png").string();
    const std::string pressed = (dir / "pressed.png").string();
    std::ofstream(dir / "run.txt") << "frames 10\nkey f2\nframes 40\nscreenshot " << normal
                                   << "\nhold Win_WidgetDemoWindow/mBtnPress 0.3\nframes 6\nscreenshot " << pressed
                                   << "\nframes 30\n";
    RunResult run = RunGyrell("--offscreen --dev --save-dir '" + (dir / "save").string() + "' --script '" +
                              (dir / "run.txt").string() + "'");
    if (run.exitCode == 1 && run.Has("--headless")) GTEST_SKIP() << "no GL context: " << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    engine::ImageData before, during;
    ASSERT_TRUE(engine::ReadImageFile(normal, before)) << run.output;
    ASSERT_TRUE(engine::ReadImageFile(pressed, during)) << run.output;
    ASSERT_EQ(before.width, 540);
    ASSERT_EQ(before.height, 960);

    // In the 540 × 960 window one canvas unit is half a pixel: the button, 380 × 160 units
    // centred 220 left of and 420 above the window's centre, covers (65..255, 230..310). Its
    // upper-left part, clear of the label, stays inside it while it is shrunk by the press.
    const glm::vec3 button = Mean(before, 90, 248);
    EXPECT_GT(button.b, button.r + 60) << "the button's blue";
    const glm::vec3 down = Mean(during, 90, 248);
    EXPECT_LT(down.b, button.b - 10) << "the pressed tint darkens it";

    // The title's white letters are where it is laid out, and not on the empty panel beside it.
    EXPECT_GT(WhitePixels(before, 200, 140, 340, 180), 100);
    EXPECT_EQ(WhitePixels(before, 60, 190, 200, 220), 0);
}

} // namespace
