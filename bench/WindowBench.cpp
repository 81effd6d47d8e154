// The window manager's share of a frame with six open windows, one per layer canvas, holding
// about 200 SXButtons between them: the buttons' own tick (press state and scale), the
// manager's tick of the open windows, and the camera's question whether a window blocks it.
// Reports heap allocations per frame (a steady frame makes none).
//
// Then the game's own main window in the headless game booted in this process (one world, one
// ball): its frame (the 0.5 s refresh timer, so every 30th frame redraws every bar and button
// and asks the daily caps), the refresh alone, and the whole game frame around it over a minute
// of play, which takes in the 60 s save flush and the analytics minute event, right after the
// start and once the game is steady. Each reports time and allocations per frame or call (goal 0).

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "ui/BaseWindow.h"
#include "ui/MainWindow.h"
#include "ui/SXButton.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

#include "support/InProcessGame.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kButtonsPerWindow = 34;

template <int Layer>
class LayerWindow : public BaseWindowWrapper<LayerWindow<Layer>> {
public:
    int ticks = 0;
    void LogicUpdate() override { ++ticks; }
};

template <int Layer>
void RegisterLayerWindow() {
    const std::string& name = WindowClassOf<LayerWindow<Layer>>().name;
    WindowMgr::Instance().RegTemplate(name, {"bench/Win_" + name, "Win_" + name, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>().StretchToParent();
        root.AddComponent<SXArt::WindowInfo>().windowType = static_cast<WindowType>(Layer);
        for (int i = 0; i < kButtonsPerWindow; ++i) {
            engine::GameObject& button = engine::GameObject::Create("mBtn" + std::to_string(i));
            button.transform().SetParent(&root.transform(), false);
            button.AddComponent<engine::RectTransform>().SetSizeDelta({200, 80});
            button.AddComponent<engine::Image>();
            button.AddComponent<SXButton>();
        }
    }});
    LayerWindow<Layer>::Instance()->OpenWindow();
}

class WindowWorld {
public:
    WindowWorld() {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        Tansy::EventManager::Clear();
        WindowMgr::DestroyInstance();
        mScene = std::make_unique<engine::Scene>();
        UIRootTwoD::Create();
        RegisterLayerWindow<0>();
        RegisterLayerWindow<1>();
        RegisterLayerWindow<2>();
        RegisterLayerWindow<3>();
        RegisterLayerWindow<4>();
        RegisterLayerWindow<5>();
    }
    ~WindowWorld() {
        mScene.reset();
        WindowMgr::DestroyInstance();
    }
    // One frame of the interface's game side.
    bool Frame() {
        engine::Time::BeginFrame(1.0 / 60);
        mScene->StartAndUpdate();
        WindowMgr::Instance().LogicUpdate();
        return WindowMgr::Instance().mBlockCtrl();
    }

private:
    std::unique_ptr<engine::Scene> mScene;
};

void BM_WindowFrame(benchmark::State& state) {
    WindowWorld world;
    for (int f = 0; f < 120; ++f) world.Frame();  // warm up
    long long allocations = 0;
    for (auto _ : state) {
        long long before = bench::NewCallCount();
        benchmark::DoNotOptimize(world.Frame());
        allocations += bench::NewCallCount() - before;
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["windows"] = static_cast<double>(WindowMgr::Instance().mOpenWinNames().size());
    state.counters["buttons"] = 6 * kButtonsPerWindow;
    state.counters["allocsPerFrame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMicrosecond);

// The whole game, headless, run until the main window has been open for a few seconds.
class HeadlessGame {
public:
    HeadlessGame() {
        if (mGame.started())
            for (int f = 0; f < 300; ++f) mGame.Step();
    }
    Gyrell::MainWindow* Window() const { return mGame.started() ? Gyrell::MainWindow::Instance() : nullptr; }
    void Step() { mGame.Step(); }

private:
    InProcessGame mGame;
};

void ReportAllocations(benchmark::State& state, long long allocations, const char* counter) {
    const auto calls = static_cast<double>(state.iterations());
    state.counters[counter] = calls > 0 ? static_cast<double>(allocations) / calls : 0;
}

// Times `call` on the booted game's main window and counts its allocations per call.
template <class Call>
void MeasureMainWindow(benchmark::State& state, const char* counter, Call call) {
    HeadlessGame game;
    Gyrell::MainWindow* window = game.Window();
    if (!window) return state.SkipWithError("the game did not open its main window");
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::NewCallCount();
        call(*window);
        allocations += bench::NewCallCount() - before;
    }
    ReportAllocations(state, allocations, counter);
}

// The main window's frame as the window manager gives it: tick the refresh timer; every 30th
// frame redraws everything.
void BM_MainWindowFrame(benchmark::State& state) {
    MeasureMainWindow(state, "allocsPerFrame", [](Gyrell::MainWindow& window) {
        engine::Time::BeginFrame(InProcessGame::kFrame);
        window.LogicUpdate();
    });
}
BENCHMARK(BM_MainWindowFrame)->Unit(benchmark::kMicrosecond);

// One refresh of every bar, side button, world button and upgrade button.
void BM_MainWindowRefresh(benchmark::State& state) {
    MeasureMainWindow(state, "allocsPerRefresh", [](Gyrell::MainWindow& window) { window.FixedLogicUpdate(); });
}
BENCHMARK(BM_MainWindowRefresh)->Unit(benchmark::kMicrosecond);

// Minutes of whole game frames (3600 each), so the 60 s save flush and the minute event fall
// inside, from `warmupMinutes` after the main window opened. Right after the start the first
// flying reward, the first minute event and first lines grow their reused storage once.
void MeasureGameMinutes(benchmark::State& state, int warmupMinutes) {
    HeadlessGame game;
    if (!game.Window()) return state.SkipWithError("the game did not open its main window");
    constexpr int kFramesPerMinute = 3600;
    for (int f = 0; f < warmupMinutes * kFramesPerMinute; ++f) game.Step();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::NewCallCount();
        for (int f = 0; f < kFramesPerMinute; ++f) game.Step();
        allocations += bench::NewCallCount() - before;
    }
    const auto frames = static_cast<double>(state.iterations()) * kFramesPerMinute;
    state.counters["allocsPerFrame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
    state.counters["allocsPerMinute"] =
        state.iterations() > 0 ? static_cast<double>(allocations) / static_cast<double>(state.iterations()) : 0;
}

// The first two minutes after the start.
void BM_GameMinuteWithMainWindow(benchmark::State& state) { MeasureGameMinutes(state, 0); }
BENCHMARK(BM_GameMinuteWithMainWindow)->Unit(benchmark::kMillisecond)->Iterations(2);

// Minutes once the game has run for three: the steady game (goal 0 allocations).
void BM_SteadyGameMinute(benchmark::State& state) { MeasureGameMinutes(state, 3); }
BENCHMARK(BM_SteadyGameMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
