#include "engine/core/Log.h"
#include "framework/persist/CfgKeys.h"
#include "game/model/CoinMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/HeroInfo.h"
#include "game/rewards/FlyMgr.h"
#include "game/scene/SceneState.h"
#include "support/InProcessGame.h"
#include "ui/FlyRewardWindow.h"
#include "ui/FlyWrapperWindow.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Gyrell::FactoryDataMgr;
using Gyrell::FactoryInfo;

// Two hours of play by a scripted player who touches every flyer, claims or closes its offer
// by turns, and buys what it can afford (summon, merge, size, income) twice a second. Every
// minute the game's invariants are checked, and the heap in use must not keep growing.
class LongRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.started()) << game.error(); }

    static FactoryInfo* World() {
        return FactoryDataMgr::HasInstance() ? FactoryDataMgr::Instance()->CurFactoryInfo() : nullptr;
    }
    // What a greedy player taps.
    void Play() {
        if (FlyWrapperWindow::IsOpen() && FlyWrapperWindow::Instance()->IsFlying()) FlyWrapperWindow::Instance()->OnClickReward();
        if (FlyRewardWindow::IsOpen()) {
            if (++offers % 2 == 0) FlyRewardWindow::Instance()->OnClickSumit();
            else FlyRewardWindow::Instance()->OnClickClose();
        }
        FactoryInfo* world = World();
        if (!world) return;
        if (world->CanMergeHero().mSuccess) world->MergeHero();
        if (world->CanSummonUp().mSuccess) world->UpSummon();
        if (world->CanUpLayout().mSuccess) world->UpLayout();
        if (world->CanIncomeUp().mSuccess) world->UpIncome();
    }
    static void CheckInvariants(int minute) {
        SCOPED_TRACE("minute " + std::to_string(minute));
        ASSERT_NE(World(), nullptr);
        const FactoryInfo& world = *World();
        EXPECT_GE(CoinMgr::Instance()->mCoin(), 0);
        EXPECT_LE(world.mHeroNum(), world.mHeroMaxNum());
        // The saved ID list names exactly the ball records.
        const std::vector<int> ids = world.mKeyHeroIDs().Val();
        std::multiset<int> saved(ids.begin(), ids.end());
        std::multiset<int> records;
        for (const auto& hero : world.mHeros()) records.insert(hero->mHeroID());
        EXPECT_EQ(saved, records);
        // Every record has its ball in the scene and the scene has no other (special balls
        // included in both).
        std::multiset<int> shown;
        const nlohmann::json scene = Gyrell::SceneState();
        for (const auto& ball : scene["balls"]) shown.insert(ball["id"].get<int>());
        std::multiset<int> expected = records;
        if (const Gyrell::HeroInfo* special = world.mSpecialHero()) expected.insert(special->mHeroID());
        EXPECT_EQ(shown, expected) << scene.dump();
    }

    // Physics keeps its own fixed step; longer frames only make the two hours cheaper.
    static constexpr double kFrame = 1.0 / 20;
    InProcessGame game;
    int offers = 0;
};

TEST_F(LongRunTest, TwoHoursOfFlyersAndUpgradesKeepTheInvariantsAndTheHeapFlat) {
    const int framesPerMinute = static_cast<int>(std::lround(60 / kFrame));
    int flyersSeen = 0;
    bool wasFlying = false;
    // The heap grows with the world (a larger track, more balls) and must stay flat while the
    // world stays as it is: measured over every stretch of minutes with the same world, track
    // size and ball count, from the stretch's second minute on (the first settles the change).
    std::tuple<int, int, int> stage{};
    int stageMinutes = 0;
    std::size_t stageHeap = 0;
    int flatMinutesChecked = 0;
    for (int minute = 1; minute <= 120; ++minute) {
        for (int frame = 0; frame < framesPerMinute; ++frame) {
            game.Step(kFrame);
            const bool flying = FlyWrapperWindow::IsOpen() && FlyWrapperWindow::Instance()->IsFlying();
            if (flying && !wasFlying) ++flyersSeen;
            wasFlying = flying;
            if (frame % 10 == 0) Play();
        }
        CheckInvariants(minute);
        if (HasFailure()) return;

        const FactoryInfo& world = *World();
        const std::tuple<int, int, int> now{world.RefFactoryID(), world.mLayoutLevel(), world.mHeroNum()};
        const std::size_t heap = mallinfo2().uordblks;
        stageMinutes = now == stage ? stageMinutes + 1 : 0;
        stage = now;
        if (stageMinutes == 1) stageHeap = heap;
        if (stageMinutes > 1) {
            ++flatMinutesChecked;
            EXPECT_LT(heap, stageHeap + 64 * 1024) << "minute " << minute << ": " << stageHeap << " -> " << heap;
        }
    }
    // A flyer every minute after the previous one was touched.
    EXPECT_GE(flyersSeen, 100);
    EXPECT_GT(World()->mLayoutLevel(), 1);
    EXPECT_GE(flatMinutesChecked, 30);
}

} // namespace
