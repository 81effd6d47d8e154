/*
 * Plays sounds and music through the shared SoundMgr and checks its counters, its two audio
 * sources and the log. Time moves only when a test asks for it, so the repeat interval can be
 * tested exactly. The manager is one instance for all tests, while the scene belongs to each test.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/sound/SoundMgr.h"

#include <gtest/gtest.h>

namespace {

class SoundMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        // Failed clips are remembered across tests; without this the single report expected below
        // could already have been used up.
        engine::AudioClip::ForgetReportedFailures();
        // The generated sounds sit in the build folder beside the test binaries.
        engine::Resources::SetRoot(GYRELL_SOURCE_DIR "/assets");
        engine::Resources::AddSearchRoot(std::filesystem::path(GYRELL_BINARY).parent_path() / "generated-assets");
    }
    // BeginFrame takes a step, so the absolute time is turned into the difference from now. Calls
    // must go forward in time.
    void At(double seconds) {
        engine::Time::BeginFrame(seconds - engine::Time::timeAsDouble());
    }
    engine::Scene scene;
};

// An interval of 0 falls back to 0.1. With 0.5, coin plays at 0.0, is dropped at 0.3 and plays at
// 0.6. The interval thus counts from the last sound played, not from the last request, and each
// name has its own.
TEST_F(SoundMgrTest, RepeatsWithinTheIntervalPlayOnce) {
    SoundMgr* mgr = SoundMgr::Instance();
    mgr->Init(0);
    EXPECT_FLOAT_EQ(mgr->playCD, 0.1f);
    mgr->Init(0.5f);
    At(0.0);
    mgr->PlaySound("Gyrell/Sound/coin");
    At(0.3);
    mgr->PlaySound("Gyrell/Sound/coin");
    mgr->PlaySound("Gyrell/Sound/button");
    At(0.6);
    mgr->PlaySound("Gyrell/Sound/coin");
    EXPECT_EQ(mgr->PlayedCount("Gyrell/Sound/coin"), 2);
    EXPECT_EQ(mgr->PlayedCount("Gyrell/Sound/button"), 1);
}

TEST_F(SoundMgrTest, MusicLoopsOnItsOwnPlayerAndMissingClipsAreSkipped) {
    engine::LogCapture capture;
    SoundMgr* mgr = SoundMgr::Instance();
    scene.StartAndUpdate();
    ASSERT_NE(mgr->bgSource(), nullptr);
    EXPECT_EQ(mgr->bgSource()->gameObject().name(), "musicBg");
    EXPECT_EQ(mgr->soundSource()->gameObject().name(), "soundGo");
    mgr->PlayMusic("Gyrell/Sound/background");
    EXPECT_TRUE(mgr->bgSource()->loop());
    EXPECT_TRUE(mgr->bgSource()->isPlaying());
    EXPECT_GT(mgr->GetMusicLength(), 1.0f);
    mgr->PlayMusic("Gyrell/Sound/nothing-here");
    EXPECT_TRUE(mgr->bgSource()->isPlaying());  // a missing clip changes nothing
    mgr->PlaySound("Gyrell/Sound/nothing-here");
    mgr->PlaySound("Gyrell/Sound/nothing-here");
    EXPECT_EQ(mgr->PlayedCount("Gyrell/Sound/nothing-here"), 0);
    // The count covers the music request and both sound requests for that name.
    EXPECT_EQ(capture.CountContaining("nothing-here"), 1u);  // tried and reported once
    // With true as the second argument the source is silent, whatever volume is passed.
    mgr->SetMusicVol(0.7f, true);
    EXPECT_EQ(mgr->bgSource()->volume(), 0);
    mgr->StopMusic();
    EXPECT_FALSE(mgr->bgSource()->isPlaying());
}

} // namespace
