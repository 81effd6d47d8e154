// The tables the game ships: they load without a single message and have the shape the
// economy relies on.

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "tables/GameTableLoaders.h"
#include "tables/TableTestSupport.h"

namespace {

using tables_test::TablesTest;

class ShippedTablesTest : public TablesTest {
protected:
    void LoadShipped() {
        engine::Resources::SetRoot(GYRELL_SOURCE_DIR "/assets");
        engine::Scene scene;
        auto& host = scene.CreateObject("host").AddComponent<engine::Component>();
        for (engine::Routine& loader : Gyrell::GameTableLoaders([](std::string_view p) { return "Gyrell/" + std::string(p); })) {
            engine::RoutineHandle h = host.StartRoutine(std::move(loader));
            for (int frame = 0; frame < 10 && engine::RoutineScheduler::Instance().IsRunning(h); ++frame) {
                engine::Time::BeginFrame(1.0 / 60);
                engine::RoutineScheduler::Instance().ResumeFrame();
            }
        }
    }
};

// Five worlds, so that the one type whose tracks grow upwards (B) comes round exactly where
// the camera pans upwards: every fifth world from world 2.
TEST_F(ShippedTablesTest, LoadCleanlyWithFiveWorldsAndTheirLevels) {
    LoadShipped();
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().message;
    ASSERT_EQ(Gyrell::RefFactory::CacheMap().Size(), 5u);
    const char* types = "ABCAC";
    for (int world = 1; world <= 5; ++world) {
        auto factory = Gyrell::RefFactory::GetRef(world);
        ASSERT_TRUE(factory);
        EXPECT_EQ(factory->TemplateName(), std::string("Factory_") + types[world - 1]);
        int levels = world <= 4 ? 16 : 8;
        for (int level = 1; level <= levels; ++level) {
            auto hero = Gyrell::RefHero::GetByKeys(world, level);
            ASSERT_TRUE(hero) << world << "/" << level;
            EXPECT_EQ(hero->Level(), level);
            EXPECT_EQ(hero->FactoryID(), world);
        }
        for (int level = 1; level <= 16; ++level) {
            auto layout = Gyrell::RefLayout::GetByKeys(world, level);
            ASSERT_TRUE(layout);
            // Enough places to build a ball of the layout's level by merging threes.
            EXPECT_EQ(layout->HeroMaxNum(), 3 + 2 * level);
        }
    }
    auto rare = Gyrell::RefHero::GetByKeys(1, 7);
    EXPECT_EQ(rare->Template_Rare(), "Ball_A_07_Rare");
    EXPECT_EQ(Gyrell::RefLayout::GetByKeys(1, 7)->TemplateName(), "Layout_A_07");
}

} // namespace
