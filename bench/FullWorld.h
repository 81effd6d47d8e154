#pragma once

// The full world the scene benchmarks measure: world 1 grown to its largest track and filled
// with the most balls it holds, played until every ball rolls.

#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/scene/Factory.h"
#include "game/scene/GameViewMgr.h"
#include "game/scene/Hero.h"

namespace bench {

inline constexpr int kFullLayout = 16;
inline constexpr int kFullBalls = 35;

// Ball views of the shown world that roll under physics.
inline int RollingBalls() {
    Gyrell::Factory* view = Gyrell::GameViewMgr::IsEnabled() ? Gyrell::GameViewMgr::Instance()->mCurFacView : nullptr;
    if (!view) return 0;
    int rolling = 0;
    for (const auto& [id, hero] : view->mHeros()) rolling += hero->State() == Gyrell::HeroState::Physic;
    return rolling;
}

// Grows the started game's world 1 to the full layout and fills it with balls, stepping frames
// through `frame()`, and plays until every ball rolls and then 30 s more, so the pools, Bullet's
// caches and the earn texts have reached their working size. False when the world did not fill.
template <class StepFrame>
bool FillFullWorld(StepFrame&& frame) {
    for (int i = 0; i < 30; ++i) frame();
    Gyrell::FactoryInfo* world = Gyrell::FactoryDataMgr::Instance()->CurFactoryInfo();
    if (!world) return false;
    while (world->mLayoutLevel() < kFullLayout) world->OnSuccessUpLayout();
    while (world->mHeroNum() < kFullBalls && world->OnSuccessUpSummon(0, false)) {}
    for (int i = 0; i < 5000 && RollingBalls() < world->mHeroNum(); ++i) frame();
    for (int i = 0; i < 1500; ++i) frame();
    return RollingBalls() == kFullBalls;
}

} // namespace bench
