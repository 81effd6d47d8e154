#pragma once

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Localization.h"
#include "framework/events/EventManager.h"
#include "framework/persist/CfgPublicData.h"
#include "framework/sim/Simulation.h"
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

// A fresh in-memory save, scene, bus, queue and test clock (2026-12-20 10:00:00) for every
// case, and frames driven by hand in the runtime's order.
class RewardsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        engine::Application::Reset();
        engine::Localization::Clear();
        Tansy::EventManager::Clear();
        Tansy::Simulation::Reset();
        Tansy::Simulation::SetTimeSource([] { return engine::Time::time(); });
        Tansy::CfgPublicData::Reset();
        engine::RoutineScheduler::Instance().Clear();
        ResetRewardManagers();
        ResetEconomy();
        engine::WallClock::SetTestClock({2026, 12, 20, 10, 0, 0});
        store = engine::PrefsStore::InMemory();
        engine::PlayerPrefs::Bind(store.get());
        scene = std::make_unique<engine::Scene>();
        StartWindows();
        DataMgr::Instance()->Init("Gyrell");
    }
    void TearDown() override {
        scene.reset();
        WindowMgr::DestroyInstance();
        ResetRewardManagers();
        ResetEconomy();
        engine::RoutineScheduler::Instance().Clear();
        engine::PlayerPrefs::Bind(nullptr);
        engine::WallClock::UseSystemClock();
        engine::Application::Reset();
    }

    // A new run of the application over the same save: the managers and the key registry are
    // gone, the scene is new and game time starts again.
    void Restart() {
        const bool hadCoins = CoinMgr::HasInstance();
        scene.reset();
        ResetRewardManagers();
        CoinMgr::DestroyInstance();
        Tansy::EventManager::Clear();
        Tansy::Simulation::Reset();
        Tansy::Simulation::SetTimeSource([] { return engine::Time::time(); });
        Tansy::CfgPublicData::Reset();
        engine::Time::Reset();
        scene = std::make_unique<engine::Scene>();
        StartWindows();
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
    static void ResetEconomy() {
        FactoryMgr::DestroyInstance();
        CoinMgr::DestroyInstance();
        CoinMgr::IsEnabled = false;
    }

    // One frame of `dt` seconds: clocks, the scheduled queue, updates, routines, destroys.
    void Frame(double dt) {
        engine::Time::BeginFrame(dt);
        engine::WallClock::Advance(dt);
        Tansy::Simulation::Tick();
        scene->StartAndUpdate();
        engine::RoutineScheduler::Instance().ResumeFrame();
        scene->LateUpdate();
        engine::RoutineScheduler::Instance().ResumeEndOfFrame();
        scene->FlushDestroys();
    }
    void Run(double seconds, double dt = 0.1) {
        for (double t = 0; t + 1e-9 < seconds; t += dt) Frame(dt);
    }

    FixedIncome income;
    std::unique_ptr<engine::PrefsStore> store;
    std::unique_ptr<engine::Scene> scene;
    engine::LogCapture capture;
};
