// The game's own scene at its fullest: world 1 with layout 16 and its 35 balls rolling, run by the
// real launcher. Headless: the frame of one fixed step against the bare Bullet step inside it
// (PhysicsProfile::simulate, the same bodies in the same state) and against a plain Bullet world
// copied from the scene's colliders and bodies (bench/PlainBulletScene.h), how many times faster
// than real time the game runs, and heap allocations per steady frame. Offscreen at 540 × 960 with
// shadows: the render cost of that frame against the renderer's ring test scene with the same
// number of balls, and the draw calls of both. And the windows that turn ball models over the
// interface, open offscreen: their steady frame's allocations.

#include "app/GameApp.h"
#include "content/track/TrackBuilder.h"
#include "content/track/TrackDescription.h"
#include "engine/geometry/MeshBuilders.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/scene/Factory.h"
#include "game/scene/GameViewMgr.h"
#include "game/rewards/FlyMgr.h"
#include "game/scene/Hero.h"
#include "ui/FlyRewardWindow.h"

#include "../tests/engine/render/RenderTestScene.h"
#include "FullWorld.h"
#include "AllocationCounter.h"
#include "MallocCounter.h"
#include "PlainBulletScene.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

struct InTurn {
    double firstMs = 0;   // mean per call
    double secondMs = 0;
};

// Calls `first` and then `second` once per iteration, after 50 rounds to warm up, so both see
// the same machine load.
template <class First, class Second>
InTurn TimeInTurn(benchmark::State& state, First&& first, Second&& second) {
    for (int i = 0; i < 50; ++i) {
        first();
        second();
    }
    InTurn mean;
    for (auto _ : state) {
        auto t0 = Clock::now();
        first();
        auto t1 = Clock::now();
        second();
        mean.firstMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        mean.secondMs += Ms(t1);
    }
    const auto n = static_cast<double>(state.iterations());
    mean.firstMs /= n;
    mean.secondMs /= n;
    return mean;
}

// A runtime over a fresh save in a temporary folder, removed afterwards.
class Run {
public:
    explicit Run(bool offscreen) {
        engine::Log::SetStderrEnabled(false);
        char pattern[] = "/tmp/gyrell-scene-bench-XXXXXX";
        mDir = mkdtemp(pattern);
        mOptions.headless = !offscreen;
        mOptions.offscreen = offscreen;
        mOptions.saveDir = mDir / "save";
        mOptions.assetsDir = GYRELL_SOURCE_DIR "/assets";
        mOptions.clock = engine::DateTime{2026, 12, 20, 10, 0, 0};
        if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~Run() {
        if (mRuntime) mRuntime->Shutdown();
        mRuntime.reset();
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }
    bool Start(const std::function<void(engine::Runtime&)>& install) {
        mRuntime = std::make_unique<engine::Runtime>(mOptions);
        install(*mRuntime);
        std::string error;
        if (!mRuntime->Start(&error)) {
            std::fprintf(stderr, "runtime: %s\n", error.c_str());
            return false;
        }
        return true;
    }
    // One frame of one fixed step.
    void Frame() { mRuntime->Step(engine::Time::kFixedDeltaTime); }
    engine::Runtime& runtime() { return *mRuntime; }
    engine::Renderer* renderer() {
        auto* platform = dynamic_cast<engine::SdlPlatform*>(mRuntime->platform());
        return platform ? &platform->renderer() : nullptr;
    }

private:
    std::filesystem::path mDir;
    engine::RuntimeOptions mOptions;
    std::unique_ptr<engine::Runtime> mRuntime;
};

// Boots the game and fills the full world (bench/FullWorld.h), one frame at a time.
bool FillWorld(Run& run) {
    if (!run.Start([](engine::Runtime& runtime) { InstallGame(runtime); })) return false;
    return bench::FillFullWorld([&] { run.Frame(); });
}

void BM_FullWorldHeadless(benchmark::State& state) {
    Run run(false);
    if (!FillWorld(run)) {
        state.SkipWithError("the full world did not fill");
        return;
    }
    const engine::PhysicsWorld* world = engine::PhysicsWorld::Find(run.runtime().scene());
    double frameMs = 0, bulletMs = 0, physicsMs = 0, updateMs = 0, lateMs = 0;
    long frames = 0, allocatingFrames = 0;
    long long news = bench::NewCallCount();
    long mallocs = gMallocCalls.load();
    for (auto _ : state) {
        long long before = bench::NewCallCount() + gMallocCalls.load();
        auto t0 = Clock::now();
        run.Frame();
        frameMs += Ms(t0);
        if (bench::NewCallCount() + gMallocCalls.load() != before) ++allocatingFrames;
        bulletMs += world->profile().simulate;
        physicsMs += world->profile().total;
        updateMs += run.runtime().profile().Last(engine::FramePhase::Update);
        lateMs += run.runtime().profile().Last(engine::FramePhase::LateUpdate);
        ++frames;
    }
    auto n = static_cast<double>(frames);
    state.counters["balls"] = bench::RollingBalls();
    state.counters["frame_ms"] = frameMs / n;
    state.counters["bullet_ms"] = bulletMs / n;
    state.counters["physics_ms"] = physicsMs / n;
    state.counters["update_ms"] = updateMs / n;
    state.counters["late_ms"] = lateMs / n;
    state.counters["frame_over_bare"] = frameMs / bulletMs;
    state.counters["x_realtime"] = engine::Time::kFixedDeltaTime * 1000 / (frameMs / n);
    state.counters["new_per_frame"] = static_cast<double>(bench::NewCallCount() - news) / n;
    state.counters["malloc_per_frame"] = static_cast<double>(gMallocCalls.load() - mallocs) / n;
    // Frames that allocated at all: the save file's flush every five seconds (inside SQLite),
    // the play-time broadcast's log line every ten and the analytics minute events, none of
    // them the scene's (tests/game/steadyframe counts the scene's own).
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["frames"] = n;
    state.counters["components"] = static_cast<double>(run.runtime().scene().ComponentCount());
    state.counters["objects"] = static_cast<double>(run.runtime().scene().ObjectCount());
}
BENCHMARK(BM_FullWorldHeadless)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The same full world's physics copied into a plain btDiscreteDynamicsWorld when it is full and
// rolling: the yardstick for the game's frame. Each iteration runs one game frame and one plain
// step in turn, so both see the same machine load.
void BM_FullWorldPlainBullet(benchmark::State& state) {
    Run run(false);
    if (!FillWorld(run)) {
        state.SkipWithError("the full world did not fill");
        return;
    }
    bench::PlainBulletScene plain(run.runtime().scene());
    const InTurn mean = TimeInTurn(state, [&] { run.Frame(); }, [&] { plain.Step(); });
    state.counters["balls"] = plain.balls();
    state.counters["triggers"] = plain.triggers();
    state.counters["pushers"] = plain.pushers();
    state.counters["triangles"] = plain.triangles();
    state.counters["pieces"] = plain.pieces();
    state.counters["skipped"] = plain.skipped();
    state.counters["mean_speed"] = plain.MeanSpeed();
    state.counters["plain_ms"] = mean.secondMs;
    state.counters["game_frame_ms"] = mean.firstMs;
    state.counters["frame_over_plain"] = mean.firstMs / mean.secondMs;
    state.counters["plain_x_realtime"] = engine::Time::kFixedDeltaTime * 1000 / mean.secondMs;
}
BENCHMARK(BM_FullWorldPlainBullet)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The price of each rule in the plain copy of the full world: the step with one rule left out
// (argument: 1 no internal-edge fix, 2 no swept spheres, 3 no checkpoint boxes, 4 four solver
// iterations instead of the game's five) against the full copy, stepped in turn. Without the rules balls
// stall, tunnel or stop earning; the figures only say what each costs.
void BM_FullWorldPlainBulletRuleCost(benchmark::State& state) {
    Run run(false);
    if (!FillWorld(run)) {
        state.SkipWithError("the full world did not fill");
        return;
    }
    bench::PlainBulletOmit omit;
    const auto variant = state.range(0);
    omit.edgeFix = variant == 1;
    omit.ccd = variant == 2;
    omit.triggers = variant == 3;
    omit.solverIterations = variant == 4 ? 4 : 0;
    bench::PlainBulletScene full(run.runtime().scene());
    bench::PlainBulletScene lighter(run.runtime().scene(), omit);
    const InTurn mean = TimeInTurn(state, [&] { full.Step(); }, [&] { lighter.Step(); });
    const char* labels[] = {"", "no edge fix", "no swept spheres", "no checkpoints", "4 solver iterations"};
    state.SetLabel(labels[variant]);
    state.counters["full_ms"] = mean.firstMs;
    state.counters["without_ms"] = mean.secondMs;
    state.counters["rule_share"] = 1.0 - mean.secondMs / mean.firstMs;
}
BENCHMARK(BM_FullWorldPlainBulletRuleCost)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Other ways of colliding the same full world in the plain copy, against the copy of the game's
// own, stepped in turn (argument: 1 every slab in one compound instead of an object each, 2 and 3
// neighbouring pushers merged by twos and by fours into one longer box, 4 the track as the coarse
// triangle mesh it was collided with before the slabs: floor top, walls' inner faces and tops,
// one segment per collision sample, slivers dropped).
engine::MeshData CoarseTrackMesh(const std::string& layout) {
    std::ifstream file(GYRELL_SOURCE_DIR "/assets/Gyrell/Layout/" + layout + ".track");
    std::stringstream text;
    text << file.rdbuf();
    content::TrackParseResult parsed = content::ParseTrack(text.str(), layout);
    if (!parsed.track) return {};
    const content::TrackDescription& d = *parsed.track;
    content::CentreLine centre(d.points);
    std::vector<glm::vec3> line;
    for (float u : centre.SampleUs(d.samplesPerSpan, 1)) line.push_back(centre.At(u));
    engine::TrackProfile profile;
    profile.floorWidth = d.floorWidth;
    profile.wallHeight = d.wallHeight;
    profile.wallThickness = d.wallThickness;
    engine::MeshData mesh = engine::BuildTrack(line, true, profile, engine::TrackDetail::Collision);
    // Triangles thinner than 0.02 stop balls; the old builder left them out.
    std::vector<std::uint32_t> kept;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[t]];
        const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
        float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
        if (longest > 0 && glm::length(glm::cross(b - a, c - a)) / longest >= 0.02f)
            kept.insert(kept.end(), {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]});
    }
    mesh.indices = std::move(kept);
    return mesh;
}

void BM_FullWorldPlainBulletShape(benchmark::State& state) {
    Run run(false);
    if (!FillWorld(run)) {
        state.SkipWithError("the full world did not fill");
        return;
    }
    bench::PlainBulletShape shape;
    const auto variant = state.range(0);
    shape.oneCompound = variant == 1;
    shape.pushersPerBox = variant == 2 ? 2 : variant == 3 ? 4 : 1;
    const engine::MeshData mesh = variant == 4 ? CoarseTrackMesh("Layout_A_16") : engine::MeshData();
    if (variant == 4) shape.trackMesh = &mesh;
    bench::PlainBulletScene game(run.runtime().scene());
    bench::PlainBulletScene other(run.runtime().scene(), {}, shape);
    const InTurn mean = TimeInTurn(state, [&] { game.Step(); }, [&] { other.Step(); });
    const char* labels[] = {"", "all slabs one compound", "pushers by twos", "pushers by fours",
                            "coarse triangle mesh"};
    state.SetLabel(labels[variant]);
    state.counters["game_ms"] = mean.firstMs;
    state.counters["other_ms"] = mean.secondMs;
    state.counters["other_over_game"] = mean.secondMs / mean.firstMs;
    state.counters["pushers"] = other.pushers();
    state.counters["triangles"] = other.triangles();
    state.counters["game_speed"] = game.MeanSpeed();
    state.counters["other_speed"] = other.MeanSpeed();
}
BENCHMARK(BM_FullWorldPlainBulletShape)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Render cost of one offscreen frame: the renderer's submission inside Runtime::Step plus
// waiting for the GPU (Mesa's llvmpipe on CI: software on the same cores).
void MeasureRender(benchmark::State& state, Run& run) {
    engine::Renderer* renderer = run.renderer();
    if (!renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::QualitySettings::SetShadows(engine::ShadowQuality::All);
    for (int i = 0; i < 20; ++i) run.Frame();
    renderer->Finish();
    double renderMs = 0;
    long frames = 0;
    for (auto _ : state) {
        run.Frame();
        auto t0 = Clock::now();
        renderer->Finish();
        renderMs += run.runtime().profile().Last(engine::FramePhase::Render) + Ms(t0);
        ++frames;
    }
    const engine::RenderStats& stats = renderer->stats();
    state.counters["render_ms"] = renderMs / static_cast<double>(frames);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["batches"] = stats.batches;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    engine::QualitySettings::Reset();
}

void BM_FullWorldOffscreen(benchmark::State& state) {
    Run run(true);
    if (!FillWorld(run)) {
        state.SkipWithError("the full world did not fill");
        return;
    }
    MeasureRender(state, run);
}
BENCHMARK(BM_FullWorldOffscreen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The renderer's ring test scene with as many balls, for the ratio against the game's frame.
void BM_RingTestSceneOffscreen(benchmark::State& state) {
    Run run(true);
    ringtrack::Options options;
    options.balls = bench::kFullBalls;
    rendertest::Meshes meshes = rendertest::MakeMeshes(options);
    bool built = run.Start([&](engine::Runtime& runtime) {
        runtime.SetSceneBuilder([&](engine::Scene& scene) { rendertest::Build(scene, meshes, options); });
    });
    if (!built) {
        state.SkipWithError("no runtime");
        return;
    }
    MeasureRender(state, run);
}
BENCHMARK(BM_RingTestSceneOffscreen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// A fresh game offscreen with the windows that show ball models open: the add-ball side button
// and the flying reward's ball offer, each ball turning over the interface. Heap allocations
// per steady frame (a steady frame makes none) and the frame's render cost and draw calls.
void BM_ShowcaseWindowsOffscreen(benchmark::State& state) {
    Run run(true);
    if (!run.Start([](engine::Runtime& runtime) { InstallGame(runtime); }) || !run.renderer()) {
        state.SkipWithError("no offscreen game");
        return;
    }
    for (int i = 0; i < 30; ++i) run.Frame();
    // Argument 0: the same game without those windows, for comparison.
    const bool withModels = state.range(0) != 0;
    if (withModels) {
        FlyMgr::Instance()->OpenFlyBtn(FlyRewardType::AddHero);
        FlyRewardWindow::Instance()->OpenWindow(FlyRewardType::AddHero);
    }
    if (withModels && !FlyRewardWindow::Instance()->mHeroModel()) {
        state.SkipWithError("the reward window shows no ball");
        return;
    }
    for (int i = 0; i < 300; ++i) run.Frame();  // the openings and more than a full turn
    long frames = 0, allocatingFrames = 0, newFrames = 0;
    long long news = bench::NewCallCount();
    long mallocs = gMallocCalls.load();
    double renderMs = 0;
    for (auto _ : state) {
        long long newsBefore = bench::NewCallCount();
        long long before = newsBefore + gMallocCalls.load();
        run.Frame();
        if (bench::NewCallCount() + gMallocCalls.load() != before) ++allocatingFrames;
        if (bench::NewCallCount() != newsBefore) ++newFrames;
        renderMs += run.runtime().profile().Last(engine::FramePhase::Render);
        ++frames;
    }
    auto n = static_cast<double>(frames);
    state.counters["new_per_frame"] = static_cast<double>(bench::NewCallCount() - news) / n;
    state.counters["malloc_per_frame"] = static_cast<double>(gMallocCalls.load() - mallocs) / n;
    // malloc also counts the GL driver's own (a software driver allocates while it draws).
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["new_frames"] = static_cast<double>(newFrames);
    state.counters["frames"] = n;
    state.counters["render_ms"] = renderMs / n;
    state.counters["drawCalls"] = run.renderer()->stats().drawCalls;
}
BENCHMARK(BM_ShowcaseWindowsOffscreen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
