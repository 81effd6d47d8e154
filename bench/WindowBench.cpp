// The window manager's share of a frame with six open windows, one per layer canvas, holding
// about 200 SXButtons between them: the buttons' own tick (press state and scale), the
// manager's tick of the open windows, and the camera's question whether a window blocks it.
// Reports heap allocations per frame (a steady frame makes none).

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "ui/BaseWindow.h"
#include "ui/SXButton.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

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

} // namespace

BENCHMARK_MAIN();
