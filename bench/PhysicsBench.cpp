// Physics frame cost on the ring track: the headless frame with 25–200 rolling balls and 8
// triggers against the bare Bullet step of the same bodies in the same steps; the render mesh
// against the coarse collision mesh; heap allocations per step; resident memory.
//
// "Bare Bullet step" is btDiscreteDynamicsWorld::stepSimulation alone, timed inside each engine
// step (PhysicsProfile::simulate), so both figures come from the same bodies in the same state;
// the ratio frame ÷ bare is what the engine adds on top of Bullet.
//
// "Plain Bullet" is a btDiscreteDynamicsWorld built in the benchmark with Bullet alone
// (PlainBulletRing.h): the same balls, track triangles and triggers, its trigger pushes read from
// the dispatcher's manifolds. It is stepped in the same loop as the headless frame, so a busy
// machine slows both alike; frame_over_plain is what a whole frame costs against a bare world
// doing the same physical work, and plain_speed shows that its balls roll as the engine's do.

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Runtime.h"

#include "../tests/support/RingTrackScene.h"
#include "AllocationCounter.h"
#include "MallocCounter.h"
#include "PlainBulletRing.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Kilobytes of a "VmRSS:"-style line of /proc/self/status.
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

// Mean speed of the balls, units per second.
float MeanSpeed(const ringtrack::RingTrack& ring) {
    float sum = 0;
    for (engine::GameObject* ball : ring.balls) sum += glm::length(ball->GetComponent<engine::Rigidbody>()->velocity());
    return ring.balls.empty() ? 0 : sum / static_cast<float>(ring.balls.size());
}

// A headless runtime whose scene is the ring track, with the physics step installed.
class RingRun {
public:
    RingRun(int balls, bool coarse) {
        engine::Log::SetStderrEnabled(false);
        char pattern[] = "/tmp/gyrell-bench-XXXXXX";
        mDir = mkdtemp(pattern);
        engine::RuntimeOptions options;
        options.headless = true;
        options.saveDir = mDir / "save";
        options.assetsDir = mDir;
        options.clock = engine::DateTime{2026, 12, 20, 10, 0, 0};
        mRuntime = std::make_unique<engine::Runtime>(options);  // steps the scene's physics world itself
        ringtrack::Options ring;
        ring.balls = balls;
        ring.coarseCollision = coarse;
        mRuntime->SetSceneBuilder([this, ring](engine::Scene& scene) { mRing = ringtrack::Build(scene, ring); });
        std::string error;
        if (!mRuntime->Start(&error)) std::fprintf(stderr, "runtime: %s\n", error.c_str());
        mWorld = engine::PhysicsWorld::Find(mRuntime->scene());
    }
    ~RingRun() {
        mRuntime->Shutdown();
        mRuntime.reset();
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }
    // One headless frame of one fixed step.
    void Frame() { mRuntime->Step(engine::Time::kFixedDeltaTime); }
    engine::PhysicsWorld& world() { return *mWorld; }
    const ringtrack::RingTrack& ring() const { return mRing; }
    std::size_t CollisionTriangles() const {
        return mRing.options.coarseCollision ? mRing.collisionMesh.TriangleCount() : mRing.renderMesh.TriangleCount();
    }

private:
    std::filesystem::path mDir;
    std::unique_ptr<engine::Runtime> mRuntime;
    ringtrack::RingTrack mRing;
    engine::PhysicsWorld* mWorld = nullptr;
};

// 20 s: balls spread round the ring, and Bullet's pair cache, manifold list and island arrays
// have grown to their working size.
constexpr int kWarmupFrames = 1000;

// Resident memory with the headless 100-ball scene after 10 s of play. Registered first, so it
// runs before the other benchmarks have grown the heap.
void BM_Memory100Balls(benchmark::State& state) {
    long before = StatusKb("VmRSS:");
    for (auto _ : state) {
        RingRun run(100, true);
        for (int i = 0; i < 500; ++i) run.Frame();
        state.counters["rss_mb"] = static_cast<double>(StatusKb("VmRSS:")) / 1024.0;
        state.counters["peak_rss_mb"] = static_cast<double>(StatusKb("VmHWM:")) / 1024.0;
        state.counters["rss_before_mb"] = static_cast<double>(before) / 1024.0;
    }
}

BENCHMARK(BM_Memory100Balls)->Iterations(1)->Unit(benchmark::kMillisecond);

// Frame cost: frame_ms is the whole headless frame (Runtime::Step with its one physics step),
// bullet_ms the bare Bullet step inside it, engine_ms the physics layer's own step (sync,
// triggers, notifications, Bullet); frame_over_bare their ratio. plain_ms is one step of the
// plain Bullet world of the same ring, frame_over_plain the frame against it; mean_speed and
// plain_speed are the balls' mean speeds in both.
void BM_HeadlessFrame(benchmark::State& state) {
    int balls = static_cast<int>(state.range(0));
    bool coarse = state.range(1) != 0;
    RingRun run(balls, coarse);
    // The plain world starts from the same ring, built in a scene of its own that is never stepped.
    engine::Scene plainSource;
    ringtrack::Options plainOptions;
    plainOptions.balls = balls;
    plainOptions.coarseCollision = coarse;
    bench::PlainBulletRing plain(ringtrack::Build(plainSource, plainOptions));
    for (int i = 0; i < kWarmupFrames; ++i) {
        run.Frame();
        plain.Step();
    }
    double frameMs = 0, bulletMs = 0, engineMs = 0, plainMs = 0;
    long frames = 0;
    long long news = 0, mallocs = 0;
    for (auto _ : state) {
        // Only the headless frame's own allocations are counted.
        long long newsBefore = bench::NewCallCount(), mallocsBefore = gMallocCalls.load();
        auto t0 = Clock::now();
        run.Frame();
        auto t1 = Clock::now();
        news += bench::NewCallCount() - newsBefore;
        mallocs += gMallocCalls.load() - mallocsBefore;
        auto t2 = Clock::now();
        plain.Step();
        auto t3 = Clock::now();
        frameMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        plainMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
        bulletMs += run.world().profile().simulate;
        engineMs += run.world().profile().total;
        ++frames;
    }
    long long newCount = news, mallocCount = mallocs;
    state.counters["balls"] = balls;
    state.counters["tris"] = static_cast<double>(run.CollisionTriangles());
    state.counters["frame_ms"] = frameMs / static_cast<double>(frames);
    state.counters["bullet_ms"] = bulletMs / static_cast<double>(frames);
    state.counters["engine_ms"] = engineMs / static_cast<double>(frames);
    state.counters["frame_over_bare"] = frameMs / bulletMs;
    state.counters["plain_ms"] = plainMs / static_cast<double>(frames);
    state.counters["frame_over_plain"] = frameMs / plainMs;
    state.counters["new_per_frame"] = static_cast<double>(newCount) / static_cast<double>(frames);
    state.counters["malloc_per_frame"] = static_cast<double>(mallocCount) / static_cast<double>(frames);
    state.counters["mean_speed"] = MeanSpeed(run.ring());
    state.counters["plain_speed"] = plain.MeanSpeed();
}
BENCHMARK(BM_HeadlessFrame)
    ->ArgNames({"balls", "coarse"})
    ->Args({25, 1})->Args({50, 1})->Args({100, 1})->Args({200, 1})
    ->Args({25, 0})->Args({50, 0})->Args({100, 0})->Args({200, 0})
    ->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same scene colliding against its render mesh and against the coarse collision mesh, stepped
// in turn in one loop, so that a busy machine slows both alike; the trigger passes show that the
// balls circulate the same on both.
void BM_CoarseVsRenderMesh(benchmark::State& state) {
    int balls = static_cast<int>(state.range(0));
    ringtrack::Options options;
    options.balls = balls;
    options.coarseCollision = true;
    engine::Scene coarseScene;
    ringtrack::RingTrack coarse = ringtrack::Build(coarseScene, options);
    options.coarseCollision = false;
    engine::Scene renderScene;
    ringtrack::RingTrack render = ringtrack::Build(renderScene, options);
    engine::PhysicsWorld& coarseWorld = engine::PhysicsWorld::ForScene(coarseScene);
    engine::PhysicsWorld& renderWorld = engine::PhysicsWorld::ForScene(renderScene);
    for (int i = 0; i < kWarmupFrames; ++i) {
        coarseWorld.Step(engine::Time::kFixedDeltaTime);
        renderWorld.Step(engine::Time::kFixedDeltaTime);
    }
    auto passes = [](const ringtrack::RingTrack& ring) {
        long n = 0;
        for (engine::GameObject* t : ring.triggers) n += t->GetComponent<ringtrack::Booster>()->enters;
        return n;
    };
    long coarseStart = passes(coarse), renderStart = passes(render);
    double coarseMs = 0, renderMs = 0;
    long steps = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        coarseWorld.Step(engine::Time::kFixedDeltaTime);
        auto t1 = Clock::now();
        renderWorld.Step(engine::Time::kFixedDeltaTime);
        auto t2 = Clock::now();
        coarseMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        renderMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++steps;
    }
    state.counters["coarse_tris"] = static_cast<double>(coarse.collisionMesh.TriangleCount());
    state.counters["render_tris"] = static_cast<double>(render.renderMesh.TriangleCount());
    state.counters["coarse_ms"] = coarseMs / static_cast<double>(steps);
    state.counters["render_ms"] = renderMs / static_cast<double>(steps);
    state.counters["render_over_coarse"] = renderMs / coarseMs;
    state.counters["coarse_speed"] = MeanSpeed(coarse);
    state.counters["render_speed"] = MeanSpeed(render);
    // Trigger passes per ball per simulated second: how fast the balls go round.
    double seconds = static_cast<double>(steps) * engine::Time::kFixedDeltaTime * balls;
    state.counters["coarse_passes"] = static_cast<double>(passes(coarse) - coarseStart) / seconds;
    state.counters["render_passes"] = static_cast<double>(passes(render) - renderStart) / seconds;
}
BENCHMARK(BM_CoarseVsRenderMesh)->ArgName("balls")->Arg(25)->Arg(50)->Arg(100)->Arg(200)
    ->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Heap allocations of the physics step alone (PhysicsWorld::Step, outside the runtime), in the
// steady state.
void BM_PhysicsStepAllocations(benchmark::State& state) {
    RingRun run(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < kWarmupFrames; ++i) run.Frame();
    long news = bench::NewCallCount(), mallocs = gMallocCalls.load();
    long steps = 0;
    for (auto _ : state) {
        run.world().Step(engine::Time::kFixedDeltaTime);
        ++steps;
    }
    // Read both before the first counter is stored: storing one allocates.
    long newCount = bench::NewCallCount() - news, mallocCount = gMallocCalls.load() - mallocs;
    state.counters["new_per_step"] = static_cast<double>(newCount) / static_cast<double>(steps);
    state.counters["malloc_per_step"] = static_cast<double>(mallocCount) / static_cast<double>(steps);
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStepAllocations)->ArgName("balls")->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
