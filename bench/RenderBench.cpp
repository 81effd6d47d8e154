// Offscreen render cost of the ring track at 540 × 960 with 100 balls (and 25 for comparison):
// CPU time of a frame's Render + Present with the GPU finished (Mesa's llvmpipe on CI, so the
// "GPU" is software on the same cores), the GPU time from timer queries, draw calls, batches
// and triangles per frame, with the directional light's shadow map at two sizes and without
// it; heap allocations per frame in the steady state.

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/RuntimeOptions.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/FrameTimingManager.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

#include "../tests/engine/render/RenderTestScene.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// One offscreen context for the whole program.
engine::SdlPlatform* Platform(std::string* error) {
    static std::unique_ptr<engine::SdlPlatform> platform;
    static std::string why;
    static bool tried = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::RuntimeOptions options;
        options.offscreen = true;
        auto candidate = std::make_unique<engine::SdlPlatform>();
        if (candidate->Init(options, &why)) platform = std::move(candidate);
    }
    if (error) *error = why;
    return platform.get();
}

void BM_RenderFrame(benchmark::State& state) {
    std::string error;
    engine::SdlPlatform* platform = Platform(&error);
    if (!platform) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    int balls = static_cast<int>(state.range(0));
    int shadowMap = static_cast<int>(state.range(1));  // texels a side; 0: shadows off
    engine::QualitySettings::SetShadows(shadowMap > 0 ? engine::ShadowQuality::All : engine::ShadowQuality::Disable);
    if (shadowMap > 0) engine::QualitySettings::SetShadowResolution(shadowMap);
    ringtrack::Options options;
    options.balls = balls;
    rendertest::Meshes meshes = rendertest::MakeMeshes(options);
    engine::Scene scene;
    rendertest::Build(scene, meshes, options);
    engine::Renderer& renderer = platform->renderer();
    // Warm-up: uploads, shader first use, scratch storage reaching its size.
    for (int i = 0; i < 10; ++i) {
        platform->Render(scene);
        platform->Present();
    }
    renderer.Finish();

    long long allocationsBefore = bench::NewCallCount();
    double gpuMs = 0;
    int gpuSamples = 0;
    for (auto _ : state) {
        platform->Render(scene);
        platform->Present();
        renderer.Finish();
        engine::FrameTimingManager::CaptureFrameTimings();
        engine::FrameTiming timing;
        if (engine::FrameTimingManager::GetLatestTimings(1, &timing) == 1 && timing.gpuFrameTime > 0) {
            gpuMs += timing.gpuFrameTime;
            ++gpuSamples;
        }
    }
    long long allocations = bench::NewCallCount() - allocationsBefore;
    const engine::RenderStats& stats = renderer.stats();
    auto frames = static_cast<double>(state.iterations());
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["batches"] = stats.batches;
    state.counters["objects"] = stats.objects;
    state.counters["shadowCasters"] = stats.shadowCasters;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["gpuMs"] = gpuSamples ? gpuMs / gpuSamples : 0;
    state.counters["allocsPerFrame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
    state.SetLabel(platform->glRenderer());
    engine::QualitySettings::Reset();
}

} // namespace

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"balls", "shadowMap"})
    ->Args({100, 2048})
    ->Args({100, 1024})
    ->Args({100, 0})
    ->Args({25, 2048})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
