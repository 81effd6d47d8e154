/*
 * Boots the whole game in process and checks how the launcher handles the reward managers: which
 * ones it creates, and what a change of focus makes them do. The save lives in a temporary folder,
 * so a second boot finds what the first one wrote. Because the managers are global, one game has
 * to be gone before the next is booted.
 */
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Localization.h"
#include "framework/persist/CfgPublicData.h"
#include "game/model/DataMgr.h"
#include "game/rewards/DailyLimitMgr.h"
#include "game/rewards/OfflineMgr.h"
#include "game/rewards/PlayTimeMgr.h"
#include "game/rewards/RateMgr.h"
#include "game/rewards/ReportMgr.h"
#include "support/InProcessGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The reward-side managers as the real launcher brings them up and notifies them.
class RewardsLaunchTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }

    // The game over the test's save folder, so a later boot restarts over the same save.
    std::unique_ptr<InProcessGame> Boot(bool developer = false) {
        InProcessGame::Options options;
        options.saveDir = dir / "save";
        // One minute before midnight, so a short absence is enough to reach the next day.
        options.clock = engine::DateTime{2026, 12, 20, 23, 59, 0};
        options.developer = developer;
        auto game = std::make_unique<InProcessGame>(options);
        EXPECT_TRUE(game->started()) << game->error();
        return game;
    }
    static void Frames(InProcessGame& game, int n) {
        for (int i = 0; i < n; ++i) game.Step();
    }
    static bool AnyReportKey() {
        const auto& names = Tansy::CfgPublicData::mCfgKeys;
        // Finding the text at position 0 makes this a prefix test.
        return std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.rfind("ReportMgr_", 0) == 0; });
    }

    // The games are locals of the test bodies and are destroyed before the fixture's members, so
    // the folder outlasts each game that saves into it.
    TempDir dir;
    engine::LogCapture capture;
};

TEST_F(RewardsLaunchTest, TheLauncherCreatesTheManagersAndTheRecorderOnlyForDevelopers) {
    auto runtime = Boot();
    Frames(*runtime, 10);
    EXPECT_TRUE(PlayTimeMgr::IsEnabled && DailyLimitMgr::IsEnabled && RateMgr::IsEnabled && OfflineMgr::IsEnabled);
    EXPECT_TRUE(PlayTimeMgr::Instance()->IsFirstPlay());
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
    EXPECT_EQ(DataMgr::Instance()->mLaungue(), "English");  // the key's default, from the loaded terms
    EXPECT_FALSE(ReportMgr::HasInstance());
    runtime->Shutdown();
    // Looks at the key registry after shutdown but before the game object is destroyed.
    EXPECT_FALSE(AnyReportKey());
    runtime.reset();

    auto developer = Boot(true);
    Frames(*developer, 10);
    EXPECT_TRUE(ReportMgr::HasInstance());
    EXPECT_TRUE(AnyReportKey());
    // This boot found the start time saved by the first one, so it no longer counts as the first
    // play.
    EXPECT_FALSE(PlayTimeMgr::Instance()->IsFirstPlay());
    developer->Shutdown();
}

TEST_F(RewardsLaunchTest, FocusChangesMeasureTheAbsenceAndDropPastDaysCounters) {
    auto runtime = Boot();
    Frames(*runtime, 10);
    DailyLimitMgr::Instance()->IncLimitCount(CommonAdType::CommonAD_Size, 1);  // 23:59 on the 20th
    runtime->runtime().QueueFocus(false);
    // The focus change is only queued; it reaches the managers in the next frame.
    Frames(*runtime, 1);
    const std::int64_t left = OfflineMgr::Instance()->mLastTimes();
    EXPECT_EQ(engine::PlayerPrefs::Store().GetInt("NoAdLimit_CommonAD_Size_2026_12_20"), 1);  // still today

    // From 23:59 this leads to about half a minute past midnight, which turns the counter's date
    // into a past day.
    engine::WallClock::Advance(90);  // back on the 21st
    runtime->runtime().QueueFocus(true);
    Frames(*runtime, 1);
    const std::int64_t back = OfflineMgr::Instance()->mLastTimes();
    // Frames can move the clock a little as well, so 90 is only the lower bound, and the log line
    // is checked against the measured difference.
    EXPECT_GE(back - left, 90);
    EXPECT_EQ(capture.Count("passTime " + std::to_string(back - left)), 1u);

    // The first loss of focus kept the counter because its date was still current. After this one,
    // both the saved entry and its name in the manager's list are gone.
    runtime->runtime().QueueFocus(false);
    Frames(*runtime, 1);
    EXPECT_FALSE(engine::PlayerPrefs::Store().HasKey("NoAdLimit_CommonAD_Size_2026_12_20"));
    EXPECT_TRUE(DailyLimitMgr::Instance()->mKeysVal().empty());
    runtime->Shutdown();
}

} // namespace
