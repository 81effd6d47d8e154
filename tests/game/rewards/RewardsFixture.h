#pragma once

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/platform/EngineReset.h"
#include "engine/platform/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Localization.h"
#include "framework/FrameworkReset.h"
#include "framework/events/EventManager.h"
#include "framework/persist/CfgPublicData.h"
#include "framework/sim/Simulation.h"
#include "game/GameReset.h"
#include "game/model/CoinMgr.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryMgr.h"
#include "game/model/FactoryModes.h"
#include "game/rewards/RewardManagers.h"
#include "ui/GameWindowTemplates.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <memory>

// The current world's base income, set by the test.
struct FixedIncome : IModeIncome {
    double perSec = 0;
    double IncomeBasePerSec() const override { return perSec; }
};

// Ticks the scheduled queue at the top of each frame's updates, as the launcher does.
class SimulationTicker : public engine::Component {
protected:
    void Update() override { Tansy::Simulation::Tick(); }
};

// A fresh in-memory save, scene, bus, queue and test clock (2026-12-20 10:00:00) for every
// case, and real frames of the engine.
class RewardsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        ResetForRun();
        engine::WallClock::SetTestClock({2026, 12, 20, 10, 0, 0});
        store = engine::PrefsStore::InMemory();
        engine::PlayerPrefs::Bind(store.get());
        NewScene();
        DataMgr::Instance()->Init("Gyrell");
    }
    void TearDown() override {
        frames.reset();
        scene.reset();
        ResetForRun();
        engine::PlayerPrefs::Bind(nullptr);
        engine::WallClock::UseSystemClock();
    }

    // A new run of the application over the same save: the managers and the key registry are
    // gone, the scene is new and game time starts again.
    void Restart() {
        const bool hadCoins = CoinMgr::HasInstance();
        frames.reset();
        scene.reset();
        ResetForRun();
        NewScene();
        DataMgr::Instance()->Init("Gyrell");
        if (hadCoins) CoinMgr::Create();
    }
    // A fresh window manager with the game's window templates, as the launcher registers them.
    static void StartWindows() {
        WindowMgr::DestroyInstance();
        RegWindowTemplates(GameWindowTemplates());
    }

    // The income source and the coin manager with its global wallet.
    void UseIncome(double perSec) {
        income.perSec = perSec;
        FactoryMgr::Instance().RegIncome(&income);
        if (!CoinMgr::HasInstance()) CoinMgr::Create();
    }
    double Coins() const { return CoinMgr::Instance()->mCoin(); }
    // Global state of every layer a reward manager touches, as a run starts with it.
    static void ResetForRun() {
        engine::ResetForRun();
        Tansy::ResetForRun();
        ResetGameForRun();
    }
    void NewScene() {
        scene = std::make_unique<engine::Scene>();
        scene->CreateObject("Simulation").AddComponent<SimulationTicker>();
        frames = std::make_unique<engine::Runtime>(*scene);
        StartWindows();
    }

    // One real frame of `dt` seconds; the wall clock moves along.
    void Frame(double dt) { frames->Step(dt); }
    void Run(double seconds, double dt = 0.1) {
        for (double t = 0; t + 1e-9 < seconds; t += dt) Frame(dt);
    }

    FixedIncome income;
    std::unique_ptr<engine::PrefsStore> store;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::Runtime> frames;
    engine::LogCapture capture;
};
