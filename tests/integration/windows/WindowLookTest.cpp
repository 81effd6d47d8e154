#include "WindowRunFixture.h"
#include "engine/render/ImageFile.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace {

// The windows as a player sees them: offscreen pictures of the real game at 540 × 960 (half
// the 1080 × 1920 layout), checked where the controls are. With GYRELL_SCREENSHOT_DIR set the
// pictures are also copied there (the README shows them).
class WindowLookTest : public WindowRunFixture {
protected:
    RunResult Shoot(const std::vector<std::string>& script) {
        const auto scriptPath = dir / "look.txt";
        std::ofstream out(scriptPath);
        for (const std::string& line : script) out << line << "\n";
        out.close();
        return RunGyrell("--offscreen --clock " + std::string(kDay) + " --save-dir '" + (dir / "save").string() +
                         "' --assets '" GYRELL_SOURCE_DIR "/assets' --script '" + scriptPath.string() + "'");
    }
    std::string Shot(const std::string& name) const { return "screenshot " + (dir / name).string(); }

    // The colour at a point of the 1080 × 1920 layout, from its bottom-left corner.
    glm::vec3 At(const std::string& name, float x, float y) {
        engine::ImageData& image = mImages[name];
        if (image.rgba.empty()) {
            std::string error;
            EXPECT_TRUE(engine::ReadImageFile(dir / name, image, &error)) << error;
            if (const char* keep = std::getenv("GYRELL_SCREENSHOT_DIR"))
                std::filesystem::copy_file(dir / name, std::filesystem::path(keep) / name,
                                           std::filesystem::copy_options::overwrite_existing);
        }
        if (image.width == 0) return glm::vec3(-1);
        const int px = static_cast<int>(x * static_cast<float>(image.width) / 1080);
        const int py = image.height - 1 - static_cast<int>(y * static_cast<float>(image.height) / 1920);
        const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) +
                                             static_cast<std::size_t>(px)) * 4];
        return {p[0], p[1], p[2]};
    }
    static float Brightness(glm::vec3 c) { return c.r + c.g + c.b; }
    static bool Greenish(glm::vec3 c) { return c.g > c.r + 40 && c.g > c.b + 40; }

    std::map<std::string, engine::ImageData> mImages;
};

// Layout points (1080 × 1920 units from the bottom-left): the summon button's face below its
// price, the size button's free badge left of its text, the sound switch's "on" picture, the
// sixth and seventh language buttons, the offline claim button.
constexpr float kRunnerX = 575, kRunnerY = 56;
constexpr float kSizeBadgeX = 305, kSizeBadgeY = 122;
constexpr float kSoundOnX = 570, kSoundOnY = 1080;
constexpr float kLangX = 290, kLang6Y = 680, kLang7Y = 552;
constexpr float kClaimX = 400, kClaimY = 790;

TEST_F(WindowLookTest, MainSettingsLanguagesAndOfflineWindowsDrawTheirStates) {
    // The very first minutes: a summon the purse cannot pay is greyed out, with no free offer.
    RunResult first = Shoot({"wait 1", Shot("main_first.png")});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EditSave([](engine::PrefsStore& s) { s.SetString("Coin", "25"); });
    RunResult later = Shoot({"wait 1", Shot("main.png"), "tap Win_MainWindow/btnSttings", "wait 0.5", Shot("settings.png"),
                             "tap Win_SettingsWindow/mBtnLanguage", "wait 0.5", Shot("languages.png"),
                             "tap Win_LanguagesWindow/mBtnClose", "wait 0.4", "tap Win_SettingsWindow/mBtnClose",
                             "wait 0.5", "focus false", "frames 1", "clock +900", "focus true", "wait 3",
                             Shot("offline.png")});
    ASSERT_EQ(later.exitCode, 0) << later.output;
    EXPECT_FALSE(later.Has("[error]")) << later.output;

    // The same summon button, affordable now, is drawn clearly brighter than when disabled.
    const glm::vec3 disabled = At("main_first.png", kRunnerX, kRunnerY);
    const glm::vec3 enabled = At("main.png", kRunnerX, kRunnerY);
    EXPECT_GT(Brightness(enabled), Brightness(disabled) + 60) << "disabled and enabled summon look alike";
    // The size upgrade the purse cannot pay is offered free: its badge shows; the summon, paid,
    // shows its price panel there instead.
    EXPECT_TRUE(Greenish(At("main.png", kSizeBadgeX, kSizeBadgeY)));
    EXPECT_FALSE(Greenish(At("main.png", kRunnerX, kSizeBadgeY)));
    EXPECT_FALSE(Greenish(At("main_first.png", kSizeBadgeX, kSizeBadgeY))) << "a free badge in the first minutes";

    EXPECT_TRUE(Greenish(At("settings.png", kSoundOnX, kSoundOnY))) << "the sound switch is not drawn on";
    // Six languages, six buttons: the seventh place shows the bare panel.
    const glm::vec3 sixth = At("languages.png", kLangX, kLang6Y), seventh = At("languages.png", kLangX, kLang7Y);
    EXPECT_GT(Brightness(sixth), Brightness(seventh) + 30);
    EXPECT_TRUE(Greenish(At("offline.png", kClaimX, kClaimY))) << "no claim button on the offline window";
}

// The new-level window of a real merge shows the new level's ball as a model turning over the
// panel: the ball's own colour where the model stands, the bare panel just above it.
TEST_F(WindowLookTest, TheNewLevelWindowDrawsTheLevelsBallOverItsPanel) {
    RunResult first = Shoot({"wait 0.5"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EditSave([](engine::PrefsStore& s) {
        s.SetString("Coin", "1000");
        s.SetInt("Fac_Layout_Level_1", 2);  // level 1 balls may merge
    });
    // Three balls of level 1 merge into the first ball of level 2.
    const char* runner = "tap Win_MainWindow/mFreeRunner/btnMain";
    RunResult run = Shoot({"wait 0.5", runner, "wait 0.2", runner, "wait 6", "tap Win_MainWindow/mFreeMerge/btnMain",
                           "wait 0.8", Shot("new_level.png")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.Has("[error]")) << run.output;

    // The model's place: 180 units above the window's centre; the ball is about 90 units round.
    const glm::vec3 ball = At("new_level.png", 540, 1190), panel = At("new_level.png", 540, 1280);
    EXPECT_GT(glm::length(ball - panel), 100.0f) << "no model over the panel";
    EXPECT_GT(ball.r, ball.b + 80) << "not the orange of a level 2 ball";
}

} // namespace
