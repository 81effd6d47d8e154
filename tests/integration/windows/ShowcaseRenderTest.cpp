#include "app/GameApp.h"
#include "app/GameLaunch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Runtime.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/rewards/FlyMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "ui/BallsInfoWindow.h"
#include "ui/FlyRewardWindow.h"
#include "ui/HeroSelectWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace {

// The real game drawn offscreen in this process, so a test can put a window in the state it
// needs and read the frame back: the ball models the windows show must reach the screen.
class ShowcaseRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::RuntimeOptions options;
        options.offscreen = true;
        options.saveDir = dir / "save";
        options.assetsDir = GYRELL_SOURCE_DIR "/assets";
        runtime = std::make_unique<engine::Runtime>(options);
        // The sprite atlas is generated beside the game's binary, not this test's.
        runtime->AddBeforeSceneLoad([] {
            engine::Resources::AddSearchRoot(std::filesystem::path(GYRELL_BINARY).parent_path() / "generated-assets");
        });
        InstallGame(*runtime);
        std::string error;
        ASSERT_TRUE(runtime->Start(&error)) << error;
        Seconds(0.5);
        ASSERT_TRUE(Gyrell::GameLaunch::Instance()->inited);
    }
    void TearDown() override {
        if (runtime) runtime->Shutdown();
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) runtime->Step(1.0 / 60);
    }
    // Writes the last frame as `name` (kept in GYRELL_SCREENSHOT_DIR when set) and reads it back.
    void Shoot(const std::string& name) {
        const auto path = dir / name;
        ASSERT_TRUE(runtime->platform() && runtime->platform()->Screenshot(path.string()));
        std::string error;
        ASSERT_TRUE(engine::ReadImageFile(path, frame, &error)) << error;
        if (const char* keep = std::getenv("GYRELL_SCREENSHOT_DIR"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // The last shot's colour at a screen pixel, origin bottom-left.
    glm::vec3 Pixel(glm::vec2 p) const {
        const int x = static_cast<int>(p.x), y = frame.height - 1 - static_cast<int>(p.y);
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return glm::vec3(-1000);
        const std::uint8_t* c = &frame.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                             static_cast<std::size_t>(x)) * 4];
        return {c[0], c[1], c[2]};
    }
    // A control's rectangle on the screen: lower-left and upper-right corners, pixels.
    static std::pair<glm::vec2, glm::vec2> ScreenRect(const std::string& path) {
        engine::GameObject* control = engine::FindControl(path);
        if (!control || !control->GetComponent<engine::RectTransform>()) return {};
        glm::vec2 corners[4];
        control->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
        return {corners[0], corners[2]};
    }

    TempDir dir;
    std::unique_ptr<engine::Runtime> runtime;
    engine::ImageData frame;
};

// The add-ball side button shows the highest level's ball turning on its face.
TEST_F(ShowcaseRenderTest, TheAddBallButtonDrawsItsBallOverItsFace) {
    FlyMgr::Instance()->OpenFlyBtn(FlyRewardType::AddHero);
    Seconds(1);
    Shoot("add_ball_button.png");
    const auto [low, high] = ScreenRect("Win_MainWindow/btnAddHero/btnMain");
    ASSERT_GT(high.x - low.x, 20) << "no add-ball button on the screen";
    const glm::vec2 centre = (low + high) * 0.5f;
    // Between the ball (about 75 units round on a 136-unit face) and the face's edge.
    const glm::vec2 face{low.x + (centre.x - low.x) * 0.2f, centre.y};
    EXPECT_GT(glm::length(Pixel(centre) - Pixel(face)), 80.0f)
        << "no ball on the button: centre " << Pixel(centre).r << "," << Pixel(centre).g << "," << Pixel(centre).b;
}

// The flying reward's offer of a ball: its panel grows in after the window's own opening, the
// ball turns where the icon would be, and closing hands the ball back to the pool.
TEST_F(ShowcaseRenderTest, TheBallRewardPopsItsPanelAndTurnsTheBallOverIt) {
    FlyRewardWindow& window = *FlyRewardWindow::Instance();
    window.OpenWindow(FlyRewardType::AddHero);
    engine::GameObject* bg = engine::FindControl("Win_FlyRewardWindow/bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->transform().localScale().x, 0.0f) << "the panel does not start from nothing";
    Seconds(0.35);  // the window's 0.2 s opening, then the panel's 0.3 s
    EXPECT_GT(bg->transform().localScale().x, 0.2f);
    EXPECT_LT(bg->transform().localScale().x, 0.9f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(bg->transform().localScale().x, 1.0f);
    EXPECT_FALSE(engine::FindControl("Win_FlyRewardWindow/bg/imgIcon")) << "the icon shows under the ball";

    engine::GameObject* model = window.mHeroModel();
    ASSERT_TRUE(model);
    EXPECT_FLOAT_EQ(model->transform().localScale().x, 1.0f) << "the ball did not grow in";
    Shoot("fly_reward_ball.png");
    const auto [low, high] = ScreenRect("Win_FlyRewardWindow/bg/goModel");
    ASSERT_GT(high.x - low.x, 20) << "no model place on the screen";
    const glm::vec2 centre = (low + high) * 0.5f;
    // The ball is about 180 units round in a 320-unit place: its upper part, and the panel above.
    const float unit = (high.y - low.y) / 320;
    const glm::vec3 ball = Pixel(centre + glm::vec2(0, 50 * unit)), panel = Pixel({centre.x, high.y - 10 * unit});
    EXPECT_GT(glm::length(ball - panel), 80.0f) << "no ball over the panel";

    // Closed without a claim: the add-ball side button appears and takes the same ball back
    // out of the pool rather than making another.
    window.OnClickClose();
    Seconds(0.5);
    EXPECT_EQ(window.mHeroModel(), nullptr);
    engine::GameObject* side = engine::FindControl("Win_MainWindow/btnAddHero/btnMain/mContainerOfHeroModel");
    ASSERT_TRUE(side);
    EXPECT_EQ(model->transform().parent(), &side->transform());
    EXPECT_TRUE(model->activeInHierarchy());
}

// The ball list shows each level reached with its ball standing in the row, and none for the
// levels above; closing it hands every ball back to the pool.
TEST_F(ShowcaseRenderTest, TheBallListShowsTheBallOfEachLevelReached) {
    Gyrell::BallsInfoWindow& window = *Gyrell::BallsInfoWindow::Instance();
    window.OpenWin();
    Seconds(0.6);
    Shoot("balls_list.png");
    ASSERT_EQ(window.mItems().size(), 16u);
    engine::GameObject* first = window.mItems()[0]->mModel();
    ASSERT_TRUE(first) << "no ball for level 1, reached";
    EXPECT_FALSE(window.mItems()[1]->mModel()) << "a ball for level 2, not reached";
    const auto [low, high] = ScreenRect("Win_BallsInfoWindow/mList/mItem1/mUnlock");
    ASSERT_GT(high.x - low.x, 10) << "the first row's ball place is not on the screen";
    const glm::vec2 centre = (low + high) * 0.5f;
    const float unit = (high.x - low.x) / 120;
    // The ball is about 75 units round: its upper part against the tile beside it.
    const glm::vec3 ball = Pixel(centre + glm::vec2(0, 18 * unit)), tile = Pixel(centre - glm::vec2(56 * unit, 0));
    EXPECT_GT(glm::length(ball - tile), 80.0f) << "no ball in the first row";

    window.OnCloseClick();
    Seconds(0.5);
    EXPECT_FALSE(window.mItems()[0]->mModel());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->layer(), 0);
}

// The lottery's three places each show the level's ball in one look; OK hands them back.
TEST_F(ShowcaseRenderTest, TheLotteryShowsTheLevelsThreeLooks) {
    Gyrell::FactoryInfo* world = Gyrell::FactoryDataMgr::Instance()->CurFactoryInfo();
    ASSERT_TRUE(world);
    const std::vector<std::string> looks{world->HeroLevelAndType2Template(1, Gyrell::HeroType::Normal),
                                         world->HeroLevelAndType2Template(1, Gyrell::HeroType::Rare),
                                         world->HeroLevelAndType2Template(1, Gyrell::HeroType::Legend)};
    HeroSelectWindow& window = *HeroSelectWindow::Instance();
    window.OpenWindow(1, looks);
    Seconds(0.6);
    Shoot("lottery.png");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(looks[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(window.mModelShowViews()[static_cast<std::size_t>(i)].mModel());
        const auto [low, high] = ScreenRect("Win_HeroSelectWindow/mModelShowView" + std::to_string(i) + "/mMainBtn/mModel");
        ASSERT_GT(high.x - low.x, 10);
        const glm::vec2 centre = (low + high) * 0.5f;
        const float unit = (high.x - low.x) / 160;
        const glm::vec3 ball = Pixel(centre + glm::vec2(0, 25 * unit)), face = Pixel(centre - glm::vec2(75 * unit, 0));
        EXPECT_GT(glm::length(ball - face), 80.0f) << "no ball in place " << i;
    }
    window.OnClickOK();
    for (const ModelShowView& view : window.mModelShowViews()) EXPECT_FALSE(view.mModel());
}

} // namespace
