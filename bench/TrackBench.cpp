// The authored tracks: reading and building all 48 layouts from their files, and the physics
// cost of each type's largest layout with its full load (35 balls rolling, every checkpoint a
// trigger), as the circulation test runs it. Prints ms per 0.02 s step and the multiple of real
// time.

#include "content/track/TrackBuild.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include "../tests/content/circulation/CirculationRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

std::string NameOf(char type, int level) {
    return std::string("Layout_") + type + (level < 10 ? "_0" : "_") + std::to_string(level);
}

void UseShippedAssets() {
    engine::Log::SetStderrEnabled(false);
    engine::Resources::SetRoot(std::string(GYRELL_SOURCE_DIR) + "/assets");
}

void BM_LoadAllTracks(benchmark::State& state) {
    UseShippedAssets();
    for (auto _ : state) {
        content::ClearTrackCache();
        for (char type : {'A', 'B', 'C'})
            for (int level = 1; level <= 16; ++level) benchmark::DoNotOptimize(&content::LoadTrack(NameOf(type, level)));
    }
    content::ClearTrackCache();
}
BENCHMARK(BM_LoadAllTracks)->Unit(benchmark::kMillisecond);

// One simulated second (50 steps) per iteration, after a minute that fills the track.
void BM_FullLoadSecond(benchmark::State& state) {
    UseShippedAssets();
    const char type = static_cast<char>(state.range(0));
    const content::TrackBuild& track = content::LoadTrack(NameOf(type, 16));
    circulation::Run run(track, 35);
    run.Simulate(60.0f);
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        run.Simulate(1.0f);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double perStepMs = 1000.0 * seconds / (static_cast<double>(state.iterations()) * 50.0);
    state.counters["ms_per_step"] = perStepMs;
    state.counters["x_real_time"] = 20.0 / perStepMs;
    state.counters["collision_pieces"] = track.report.collisionPieces;
    state.counters["checkpoints"] = static_cast<double>(track.checkpoints.size());
    state.SetLabel(NameOf(type, 16));
}
BENCHMARK(BM_FullLoadSecond)->Arg('A')->Arg('B')->Arg('C')->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
