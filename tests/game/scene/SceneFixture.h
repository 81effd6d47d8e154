#pragma once

// The real launcher in a headless runtime over the shipped assets, with helpers that reach the
// shown factory view, its ball views and the current world's model.

#include "game/model/CoinBean.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/HeroInfo.h"
#include "game/scene/Factory.h"
#include "game/scene/GameViewMgr.h"
#include "game/scene/Hero.h"
#include "support/InProcessGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

class SceneFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        game = std::make_unique<InProcessGame>(std::nullopt);
        ASSERT_TRUE(game->started()) << game->error();
        runtime = &game->runtime();
        Frames(10);
        ASSERT_NE(View(), nullptr);
    }
    void TearDown() override {
        if (game) game->Shutdown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // Runs frames until `done` holds or `limit` seconds have passed; true when it held.
    template <class Pred>
    bool RunUntil(Pred done, double limit) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (done()) return true;
            runtime->Step(kFrame);
        }
        return done();
    }

    Gyrell::Factory* View() const {
        return Gyrell::GameViewMgr::IsEnabled() ? Gyrell::GameViewMgr::Instance()->mCurFacView : nullptr;
    }
    Gyrell::FactoryInfo& World() const { return *Gyrell::FactoryDataMgr::Instance()->CurFactoryInfo(); }
    std::set<int> ModelIds() const {
        std::set<int> ids;
        for (const auto& hero : World().mHeros()) ids.insert(hero->mHeroID());
        return ids;
    }
    std::set<int> ViewIds() const {
        std::set<int> ids;
        for (const auto& [id, hero] : View()->mHeros()) ids.insert(id);
        return ids;
    }
    // Every record has a view and every view rolls.
    bool AllRolling() const {
        if (ViewIds() != ModelIds()) return false;
        for (const auto& [id, hero] : View()->mHeros())
            if (hero->State() != Gyrell::HeroState::Physic) return false;
        return true;
    }
    void Summon(int count) {
        for (int i = 0; i < count; ++i) ASSERT_NE(World().OnSuccessUpSummon(0, false), nullptr);
    }

    std::unique_ptr<InProcessGame> game;
    engine::Runtime* runtime = nullptr;  // the game's
};
