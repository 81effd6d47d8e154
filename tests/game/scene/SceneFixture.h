#pragma once

// The real launcher in a headless runtime over the shipped assets, with helpers that reach the
// shown factory view, its ball views and the current world's model.

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "game/model/CoinBean.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/HeroInfo.h"
#include "game/scene/Factory.h"
#include "game/scene/GameViewMgr.h"
#include "game/scene/Hero.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

class SceneFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::RuntimeOptions options;
        options.headless = true;
        options.saveDir = dir / "save";
        options.assetsDir = GYRELL_SOURCE_DIR "/assets";
        runtime = std::make_unique<engine::Runtime>(options);
        InstallGame(*runtime);
        std::string error;
        ASSERT_TRUE(runtime->Start(&error)) << error;
        Frames(10);
        ASSERT_NE(View(), nullptr);
    }
    void TearDown() override {
        if (runtime) runtime->Shutdown();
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

    TempDir dir;
    std::unique_ptr<engine::Runtime> runtime;
};
