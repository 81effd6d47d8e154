#include "content/physics/TrackPhysics.h"
#include "content/track/TrackBuild.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tables/GameTableLoaders.h"
#include "tables/RefFactory.h"
#include "tables/RefLayout.h"
#include "tables/TablesReset.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vector_relational.hpp>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string NameOf(char type, int level) {
    return std::string("Layout_") + type + (level < 10 ? "_0" : "_") + std::to_string(level);
}

class ShippedTracksTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(std::string(GYRELL_SOURCE_DIR) + "/assets");
        content::ClearTrackCache();
    }
    void TearDown() override { content::ClearTrackCache(); }
    engine::LogCapture log;
};

// Every shipped layout reads without a complaint and its shape keeps balls rolling: at least two
// coin checkpoints, bends no tighter than half the floor plus half a unit (tighter folds the
// inner wall into slabs too short to keep), a free gap of 0.15 wherever the track comes back near
// itself, the entry inside a pusher, coin checkpoints a ball cannot touch together with another
// checkpoint, slopes a pushed lift can climb, room for its balls, and coarse collision slabs.
TEST_F(ShippedTracksTest, EveryLayoutIsSound) {
    const float width = 1.2f;
    for (char type : {'A', 'B', 'C'}) {
        float previousLength = 0;
        for (int level = 1; level <= 16; ++level) {
            std::string name = NameOf(type, level);
            const content::TrackBuild& t = content::LoadTrack(name);
            const content::TrackReport& r = t.report;
            std::printf("%s: length %.1f, bend %.2f, clearance %.2f, coin gap %.2f, slopes %.3f..%.3f, dropped slabs %d, triangles %d, slabs %d, "
                        "bounds (%.1f %.1f %.1f)..(%.1f %.1f %.1f)\n",
                        name.c_str(), r.length, r.tightestBendRadius, r.minSelfClearance, r.minCoinGap, r.minSlope, r.maxSlope,
                        r.droppedPieces, r.renderTriangles, r.collisionPieces, r.boundsMin.x, r.boundsMin.y,
                        r.boundsMin.z, r.boundsMax.x, r.boundsMax.y, r.boundsMax.z);
            ASSERT_FALSE(t.fallback) << name;
            int coins = 0;
            bool entryPushed = false;  // released balls start inside a pusher, which gets them going
            for (const content::CheckpointSpec& c : t.checkpoints) {
                coins += c.kind == content::CheckpointKind::Coin;
                glm::vec3 local = glm::inverse(c.rotation) * (t.entry - c.center);
                entryPushed |= c.kind == content::CheckpointKind::Push &&
                               glm::all(glm::lessThanEqual(glm::abs(local), c.halfExtents));
            }
            EXPECT_GE(coins, 2) << name;
            EXPECT_TRUE(entryPushed) << name;
            EXPECT_GE(r.tightestBendRadius, 0.5f * width + 0.5f) << name;
            EXPECT_GE(r.minSelfClearance, 0.15f) << name;
            EXPECT_EQ(r.droppedPieces, 0) << name;
            EXPECT_GE(r.minCoinGap, 2 * content::kLargestBallRadius + 0.1f) << name;
            EXPECT_GE(r.minSlope, -0.15f) << name;   // no descent steeper than 15 %
            EXPECT_LE(r.maxSlope, 0.9f) << name;     // no lift steeper than 42°
            EXPECT_GE(r.length, 1.0f * static_cast<float>(3 + 2 * level)) << name;  // a unit per ball at least
            EXPECT_GT(r.length, previousLength) << name;  // grows with the level
            EXPECT_LE(r.collisionPieces, 1200) << name;
            previousLength = r.length;
        }
    }
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0u);
}

// Levels 1-8 fit the pinned camera round the origin; 9-16 reach 6 units further: to the right
// for types A and C, upwards for type B, whose extended factories pan vertically.
TEST_F(ShippedTracksTest, ExtendedLayoutsReachSixUnitsFurther) {
    for (char type : {'A', 'B', 'C'}) {
        const content::TrackReport& eight = content::LoadTrack(NameOf(type, 8)).report;
        for (int level = 1; level <= 8; ++level) {
            const content::TrackReport& r = content::LoadTrack(NameOf(type, level)).report;
            EXPECT_LE(std::abs(r.boundsMin.x + r.boundsMax.x), 1.0f) << NameOf(type, level);  // centred
            EXPECT_LE(std::abs(r.boundsMin.z + r.boundsMax.z), 1.0f) << NameOf(type, level);
            EXPECT_LE(r.boundsMax.x - r.boundsMin.x, 14.5f) << NameOf(type, level);
            EXPECT_LE(r.boundsMax.z - r.boundsMin.z, 13.5f) << NameOf(type, level);
        }
        for (int level = 9; level <= 16; ++level) {
            const content::TrackReport& r = content::LoadTrack(NameOf(type, level)).report;
            if (type == 'B') {
                float grown = (r.boundsMax.y - r.boundsMin.y) - (eight.boundsMax.y - eight.boundsMin.y);
                EXPECT_GE(grown, 1.0f) << NameOf(type, level);
                EXPECT_LE(grown, 7.0f) << NameOf(type, level);
            } else {
                EXPECT_NEAR(r.boundsMin.x, eight.boundsMin.x, 1.0f) << NameOf(type, level);
                EXPECT_NEAR(r.boundsMax.x, eight.boundsMax.x + 6.0f, 1.5f) << NameOf(type, level);
            }
        }
        if (type == 'B') {
            const content::TrackReport& top = content::LoadTrack(NameOf(type, 16)).report;
            EXPECT_NEAR((top.boundsMax.y - top.boundsMin.y) - (eight.boundsMax.y - eight.boundsMin.y), 6.0f, 1.0f);
        }
    }
}

// The camera of an extended layout pans upwards in every fifth world from world 2 (table Index
// modulo 5 equal to 2) and to the right in every other: each world's tracks of levels 9-16,
// wrapped worlds included, must grow the way its camera pans, or the new part is out of reach.
TEST_F(ShippedTracksTest, EveryWorldsExtendedTracksGrowTheWayItsCameraPans) {
    Gyrell::ResetTablesForRun();
    {
        engine::Scene scene;
        auto& host = scene.CreateObject("host").AddComponent<engine::Component>();
        for (engine::Routine& loader :
             Gyrell::GameTableLoaders([](std::string_view p) { return "Gyrell/" + std::string(p); })) {
            engine::RoutineHandle h = host.StartRoutine(std::move(loader));
            for (int frame = 0; frame < 10 && engine::RoutineScheduler::Instance().IsRunning(h); ++frame) {
                engine::Time::BeginFrame(1.0 / 60);
                engine::RoutineScheduler::Instance().ResumeFrame();
            }
        }
    }
    for (int world = 1; world <= 20; ++world) {
        const std::optional<Gyrell::RefFactory> factory = Gyrell::RefFactory::GetRef(world);
        ASSERT_TRUE(factory) << world;
        const bool pansUp = factory->Index() % 5 == 2;
        const std::optional<Gyrell::RefLayout> small = Gyrell::RefLayout::GetByKeys(world, 8);
        ASSERT_TRUE(small) << world;
        const content::TrackReport& eight = content::LoadTrack(small->TemplateName()).report;
        for (int level = 9; level <= 16; ++level) {
            const std::optional<Gyrell::RefLayout> layout = Gyrell::RefLayout::GetByKeys(world, level);
            ASSERT_TRUE(layout) << world << "/" << level;
            const content::TrackReport& r = content::LoadTrack(layout->TemplateName()).report;
            SCOPED_TRACE(testing::Message() << "world " << world << " " << layout->TemplateName());
            const float rightward = r.boundsMax.x - eight.boundsMax.x;
            const float upward = (r.boundsMax.y - r.boundsMin.y) - (eight.boundsMax.y - eight.boundsMin.y);
            if (pansUp) {
                EXPECT_GE(upward, 1.0f);
                EXPECT_LE(rightward, 1.0f);
            } else {
                EXPECT_GE(rightward, 4.5f);
                EXPECT_LE(upward, 1.0f);
            }
        }
    }
    Gyrell::ResetTablesForRun();
}

} // namespace
