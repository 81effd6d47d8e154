#pragma once

// The smallest game model a test needs: a save file in a temp folder, a scene with the
// launcher and the data manager, the buff and coin managers, and hand-made tables of three
// worlds (layout level L has 5 + 2 × (L − 1) places). The wall clock is a test clock.

#include "app/GameLaunch.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/platform/EngineReset.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Localization.h"
#include "framework/FrameworkReset.h"
#include "framework/events/EventManager.h"
#include "framework/persist/CfgPublicData.h"
#include "game/GameReset.h"
#include "game/model/CoinBean.h"
#include "game/model/CoinMgr.h"
#include "framework/persist/CfgKeys.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/FactoryMgr.h"
#include "game/model/HeroInfo.h"
#include "game/model/ModelManagers.h"
#include "game/rewards/BufferMgr.h"
#include "game/rewards/RateMgr.h"
#include "support/TempDir.h"
#include "tables/RefFactory.h"
#include "tables/RefHero.h"
#include "tables/RefLayout.h"
#include "tables/TablesReset.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace model_test {

inline const engine::DateTime kStartClock{2024, 5, 1, 12, 0, 0};

inline void FillTables(int worlds) {
    using namespace Gyrell;
    ResetTablesForRun();
    int heroID = 1;
    int layoutID = 1;
    for (int world = 1; world <= worlds; ++world) {
        RefFactory factory;
        factory.SetIndex(world);
        factory.SetTemplateName("Factory_" + std::to_string(world));
        factory.SetFactoryType(FactoryType::A);
        RefFactory::CacheMap().TryAdd(world, factory);
        for (int level = 1; level <= 16; ++level) {
            RefHero hero;
            hero.SetHeroID(heroID);
            hero.SetFactoryID(world);
            hero.SetLevel(level);
            hero.SetTemplate_Normal("Ball_" + std::to_string(level));
            hero.SetTemplate_Rare("Ball_" + std::to_string(level) + "_Rare");
            hero.SetTemplate_Legend("Ball_" + std::to_string(level) + "_Legend");
            RefHero::CacheMap().TryAdd(heroID++, hero);
            RefLayout layout;
            layout.SetLayoutID(layoutID);
            layout.SetFactoryID(world);
            layout.SetLevel(level);
            layout.SetTemplateName("Layout_" + std::to_string(level));
            layout.SetHeroMaxNum(5 + 2 * (level - 1));
            RefLayout::CacheMap().TryAdd(layoutID++, layout);
        }
    }
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::ResetForRun();
        Tansy::ResetForRun();
        ResetGameForRun();
        engine::WallClock::SetTestClock(kStartClock);
        engine::Resources::SetRoot(dir / "no-assets");
        FillTables(3);
        OpenStore();
        StartScene();
    }
    void TearDown() override {
        ResetGameForRun();
        scene.reset();
        WindowMgr::DestroyInstance();
        engine::PlayerPrefs::Bind(nullptr);
        store.reset();
        Tansy::ResetForRun();
        Gyrell::ResetTablesForRun();
        engine::WallClock::UseSystemClock();
        engine::ResetForRun();
    }

    // A fresh scene with the launcher (tuned by `tune` before anything reads it), the data
    // manager and the logic managers that come before the roster.
    void StartScene() {
        scene = std::make_unique<engine::Scene>();
        Tansy::CfgPublicData::Reset();
        launch = &scene->CreateObject("GameLaunch").AddComponent<Gyrell::GameLaunch>();
        if (tune) tune(*launch);
        // The windows the model opens, registered as the launcher's start-up does.
        WindowMgr::DestroyInstance();
        RegWindowTemplates(launch->mUITemplates);
        DataMgr::Instance()->Init("Gyrell");
        RateMgr::Create();
        BufferMgr::Create();
        CoinMgr::Create();
    }
    // The roster, wired as the game's set-up wires it.
    Gyrell::FactoryDataMgr& CreateRoster() {
        Gyrell::FactoryDataMgr* roster = Gyrell::FactoryDataMgr::Create();
        FactoryMgr::Instance().RegIncome(roster);
        FactoryMgr::Instance().RegFactory(roster);
        FactoryMgr::Instance().RegHero(roster);
        CoinMgr::Instance()->EnableFacCoin(*roster);
        return *roster;
    }
    // Quits (the save file is flushed and closed) and starts again over the same file. The
    // managers take their bus listeners with them; a test's own listeners stay.
    Gyrell::FactoryDataMgr& Restart() {
        // Only the model's managers (and the rating manager the fixture made) go: managers a
        // test made itself stay, as its listeners do.
        ResetModelManagers();
        RateMgr::DestroyInstance();
        scene.reset();
        engine::PlayerPrefs::Bind(nullptr);
        EXPECT_TRUE(store->Save());
        store.reset();
        OpenStore();
        StartScene();
        return CreateRoster();
    }
    // Restart over an emptied save file: the very first launch again.
    Gyrell::FactoryDataMgr& FreshStart() {
        Prefs().DeleteAll();
        return Restart();
    }
    // One frame of `dt` game seconds; the wall clock moves along.
    void Frame(double dt) {
        engine::Time::BeginFrame(dt);
        engine::WallClock::Advance(dt);
    }
    // Frames of 0.1 s.
    void Frames(double seconds) {
        for (double left = seconds; left > 1e-6; left -= 0.1) Frame(0.1);
    }

    // Summons balls of `level` until `done()` holds. Bounded: a fault that stops the counters
    // fails the test at once instead of hanging the suite.
    template <class Done>
    static void SummonUntil(Gyrell::FactoryInfo& world, int level, bool showRate, Done done) {
        for (int summons = 0; !done(); ++summons) {
            if (summons == kMaxSummons) {
                ADD_FAILURE() << "still not done after " << kMaxSummons << " summons";
                return;
            }
            world.OnSuccessUpSummon(level, showRate);
        }
    }
    static constexpr int kMaxSummons = 1000;

    Gyrell::FactoryDataMgr& Roster() { return *Gyrell::FactoryDataMgr::Instance(); }
    Gyrell::FactoryInfo& World(int facID) { return *Roster().FactoryOfID(facID); }
    CoinMgr& Coins() { return *CoinMgr::Instance(); }
    engine::PrefsStore& Prefs() { return engine::PlayerPrefs::Store(); }

    TempDir dir;
    std::unique_ptr<engine::PrefsStore> store;
    std::unique_ptr<engine::Scene> scene;
    Gyrell::GameLaunch* launch = nullptr;
    std::function<void(Gyrell::GameLaunch&)> tune;
    engine::LogCapture capture;

private:
    void OpenStore() {
        store = engine::PrefsStore::Open(dir / "save", nullptr);
        ASSERT_TRUE(store);
        engine::PlayerPrefs::Bind(store.get());
    }
};

} // namespace model_test
