// Counts heap allocations of the real game's frames once the fullest world (layout 16, 35
// balls) has been rolling for a while: balls earning at their checkpoints, earn texts and
// effects from their pools, the main window refreshing its prices, the save noting every
// change, the play-time broadcast every ten seconds and the minute's analytics events allocate
// nothing. The warm-up lets every ball earn once, the flying reward come out and one minute's
// bookkeeping run, which grow the price observers, the routine frames and the reused lines once.

#include "engine/prefs/PrefsStore.h"
#include "framework/data/StateVal.h"
#include "game/rewards/PlayTimeMgr.h"
#include "game/scene/SceneFixture.h"
#include "sdk/analytics/ZPSDKTime.h"
#include "support/AllocationCounter.h"

#include <string>

namespace {

using SteadyFrameAllocationTest = SceneFixture;

TEST_F(SteadyFrameAllocationTest, TheFullWorldRollsWithoutTouchingTheHeap) {
    while (World().mLayoutLevel() < 16) World().OnSuccessUpLayout();
    while (World().mHeroNum() < 35 && World().OnSuccessUpSummon(0, false)) {}
    ASSERT_EQ(World().mHeroNum(), 35);
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 120));
    // Every ball has earned (its price is computed and observes its sources on the first
    // earning), and the pools have grown through a few more laps.
    auto everyPriceRead = [&] {
        for (const auto& hero : World().mHeros())
            if (!hero->mStateUnitPrice().IsInited()) return false;
        return true;
    };
    ASSERT_TRUE(RunUntil(everyPriceRead, 180));
    // The flying reward has come out and made two hover moves, whose routines overlap.
    ASSERT_TRUE(RunUntil([] { return engine::GameObject::Find("Win_FlyWrapperWindow") != nullptr; }, 240));
    Seconds(16);
    engine::PrefsStore& store = engine::PlayerPrefs::Store();
    const std::string minutesKey = Zephra::Bundles::Internal::ZPSDKTime::kCountMinutesKey;
    auto minutes = [&] { return store.GetInt(minutesKey, 0); };
    const int minutesBefore = minutes();
    ASSERT_TRUE(RunUntil([&] { return minutes() != minutesBefore; }, 61));

    // A whole minute more: six play-time broadcasts and the next minute event fall inside.
    const double playSecs = PlayTimeMgr::Instance()->mPlaySecs();
    const int minutesAtStart = minutes();
    long allocatingFrames = 0;
    for (int frame = 0; frame < static_cast<int>(61 / kFrame); ++frame) {
        const long long before = allocation::NewCallCount();
        runtime->Step(kFrame);
        if (const long long made = allocation::NewCallCount() - before; made > 0) {
            ++allocatingFrames;
            ADD_FAILURE() << "frame " << frame << " made " << made << " allocations";
            if (allocatingFrames >= 5) break;
        }
    }
    EXPECT_EQ(allocatingFrames, 0);
    EXPECT_GE(PlayTimeMgr::Instance()->mPlaySecs() - playSecs, 60);
    EXPECT_EQ(minutes(), minutesAtStart + 1);
    EXPECT_TRUE(AllRolling());
}

} // namespace
