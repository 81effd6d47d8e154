// Every layout of every factory type, through the real game: with the layout's full number of
// balls (of mixed levels, so mixed sizes) rolling for 10 simulated minutes, every ball earns at
// a coin checkpoint at least once every 30 s, none leaves the track and none is stuck.

#include "../scene/SceneFixture.h"

#include "engine/core/Time.h"
#include "game/scene/CheckPoint.h"
#include "tables/RefFactory.h"

#include <fmt/format.h>

#include <map>
#include <tuple>

namespace {

using Gyrell::Hero;

struct LayoutCase {
    int world;  // 1, 2, 3: the factory types A, B, C
    int level;
};

class GameCirculationTest : public SceneFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    static constexpr double kStep = engine::Time::kFixedDeltaTime;
    // Ten simulated minutes; the sanitizer build steps several times slower and rolls two.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr double kRunSeconds = 120;
#else
    static constexpr double kRunSeconds = 600;
#endif
    static constexpr double kMaxGapSeconds = 30;

    // Grows world `id` to layout `level` with all its balls, of levels 1 … level round them, while
    // another world is shown; then shows it, so its balls enter one a second as after a start.
    bool Prepare(int id, int level) {
        Gyrell::FactoryDataMgr& roster = *Gyrell::FactoryDataMgr::Instance();
        Gyrell::FactoryInfo* world = roster.FactoryOfID(id);
        if (!world) return false;
        if (id == roster.CurFacID()) roster.NextFactor(true);
        if (!world->IsUnlock()) world->Init();
        while (world->mLayoutLevel() < level) world->OnSuccessUpLayout();
        while (world->OnSuccessUpSummon(0, false)) {}
        for (std::size_t i = 0; i < world->mHeros().size(); ++i)
            world->mHeros()[i]->TryUpgradeHero(1 + static_cast<int>(i) % level);
        for (int guard = 0; roster.CurFacID() != id && guard < 10; ++guard) roster.NextFactor(roster.CurFacID() < id);
        return roster.CurFacID() == id && world->mLayoutLevel() == level;
    }

    struct BallWatch {
        const Hero* view = nullptr;
        const Gyrell::CheckPoint* lastPoint = nullptr;
        double lastEarn = 0;
        double worstGap = 0;
        int remade = 0;
    };
};

TEST_P(GameCirculationTest, KeepsEveryBallEarning) {
    const LayoutCase c = GetParam();
    ASSERT_TRUE(Prepare(c.world, c.level));
    const int balls = World().mHeroMaxNum();
    ASSERT_EQ(World().mHeroNum(), balls);
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, balls * 1.5 + 10)) << balls << " balls did not all start";

    std::map<int, BallWatch> watch;
    double t = 0;
    for (const auto& [id, hero] : View()->mHeros()) watch[id].view = hero;
    for (long frame = 0; frame < static_cast<long>(kRunSeconds / kStep); ++frame) {
        runtime->Step(kStep);
        t += kStep;
        for (const auto& [id, hero] : View()->mHeros()) {
            BallWatch& w = watch[id];
            if (w.view != hero) {  // taken down and made again: it left the track
                ++w.remade;
                w.view = hero;
            }
            if (hero->mScorePoint != w.lastPoint) {
                w.lastPoint = hero->mScorePoint;
                if (w.lastPoint && w.lastPoint->mIsTriggerAddCoin) {
                    w.worstGap = std::max(w.worstGap, t - w.lastEarn);
                    w.lastEarn = t;
                }
            }
        }
    }
    double worst = 0;
    for (auto& [id, w] : watch) {
        w.worstGap = std::max(w.worstGap, t - w.lastEarn);
        worst = std::max(worst, w.worstGap);
        EXPECT_LE(w.worstGap, kMaxGapSeconds) << "ball " << id << " went " << w.worstGap << " s without earning";
        EXPECT_EQ(w.remade, 0) << "ball " << id << " left the track";
    }
    EXPECT_EQ(static_cast<int>(watch.size()), balls);
    EXPECT_TRUE(AllRolling());
    RecordProperty("worst_gap_s", fmt::format("{:.1f}", worst));
}

std::vector<LayoutCase> AllLayouts() {
    std::vector<LayoutCase> cases;
    for (int world = 1; world <= 3; ++world)
        for (int level = 1; level <= 16; ++level) cases.push_back({world, level});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutInGame, GameCirculationTest, ::testing::ValuesIn(AllLayouts()),
                         [](const ::testing::TestParamInfo<LayoutCase>& testInfo) {
                             return fmt::format("{}_{:02}", "ABC"[testInfo.param.world - 1], testInfo.param.level);
                         });

} // namespace
