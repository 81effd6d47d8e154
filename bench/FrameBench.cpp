// The full world's headless frame taken apart: world 1 at layout 16 with its 35 balls rolling,
// run by the real launcher, one fixed step a frame. For the whole frame, each frame phase, each
// part of the engine's physics step (its sync and trigger layers around Bullet's step) and each
// stage of Bullet's own step (collision, solver, integration, …): the median over the measured
// frames, in microseconds; and the manifolds and contact points the solver works on. Medians, because the machine is shared: a frame pre-empted now and
// then moves a mean, hardly a median. The stage figures come from a second run of frames with
// Bullet's profile zones timed, which adds about a microsecond to those frames only.

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FrameProfile.h"
#include "engine/platform/Runtime.h"

#include "support/InProcessGame.h"
#include "FullWorld.h"

#include <LinearMath/btQuickprof.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 4000;  // 80 s of game time per run
constexpr double kStep = 0.02;  // one fixed step a frame

double Us(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Fills the full world (bench/FullWorld.h) one fixed step a frame.
bool FillWorld(InProcessGame& game) {
    return bench::FillFullWorld([&] { game.Step(kStep); });
}

// Per-frame samples of one figure; the median at the end.
class Samples {
public:
    Samples() { mValues.reserve(kFrames); }
    void Add(double us) { mValues.push_back(us); }
    double Median() {
        if (mValues.empty()) return 0;
        auto middle = mValues.begin() + static_cast<std::ptrdiff_t>(mValues.size() / 2);
        std::nth_element(mValues.begin(), middle, mValues.end());
        return *middle;
    }

private:
    std::vector<double> mValues;
};

// Bullet's profile zones of interest, timed through its custom zone hooks. Zones nest; each is
// known by the address of its name (a literal at its call site), looked up by text once.
namespace stages {

// The collision stage holds the next three: bounding boxes into the broadphase, its pair
// search, and the narrow phase of every pair.
constexpr std::array<const char*, 10> kNames = {"performDiscreteCollisionDetection",
                                                "updateAabbs",
                                                "calculateOverlappingPairs",
                                                "dispatchAllCollisionPairs",
                                                "solveConstraints",
                                                "predictUnconstraintMotion",
                                                "integrateTransforms",
                                                "createPredictiveContacts",
                                                "calculateSimulationIslands",
                                                "updateActivationState"};
std::array<double, kNames.size()> gFrameUs{};
struct Open {
    int stage;
    Clock::time_point start;
};
std::array<Open, 64> gStack{};
std::size_t gDepth = 0;
std::array<std::pair<const char*, int>, 64> gKnown{};
std::size_t gKnownCount = 0;

int StageOf(const char* name) {
    for (std::size_t i = 0; i < gKnownCount; ++i)
        if (gKnown[i].first == name) return gKnown[i].second;
    int stage = -1;
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (std::strcmp(kNames[i], name) == 0) stage = static_cast<int>(i);
    if (gKnownCount < gKnown.size()) gKnown[gKnownCount++] = {name, stage};
    return stage;
}

void Enter(const char* name) {
    if (gDepth < gStack.size()) gStack[gDepth] = {StageOf(name), Clock::now()};
    ++gDepth;
}

void Leave() {
    if (gDepth == 0) return;
    --gDepth;
    if (gDepth >= gStack.size()) return;
    const Open& open = gStack[gDepth];
    if (open.stage >= 0) gFrameUs[static_cast<std::size_t>(open.stage)] += Us(open.start, Clock::now());
}

} // namespace stages

void BM_FullWorldFramePhases(benchmark::State& state) {
    InProcessGame game;
    if (!game.started() || !FillWorld(game)) {
        state.SkipWithError("the full world did not fill");
        return;
    }
    engine::Runtime& runtime = game.runtime();
    const engine::PhysicsWorld* world = engine::PhysicsWorld::Find(runtime.scene());
    if (!world) {
        state.SkipWithError("no physics world");
        return;
    }
    Samples frame;
    std::array<Samples, engine::kFramePhaseCount> phases;
    Samples syncIn, simulate, triggers, syncOut, dispatch, manifolds, contacts;
    std::array<Samples, stages::kNames.size()> bullet;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            auto t0 = Clock::now();
            game.Step(kStep);
            frame.Add(Us(t0, Clock::now()));
            const engine::FrameProfile& profile = runtime.profile();
            for (std::size_t p = 0; p < engine::kFramePhaseCount; ++p)
                phases[p].Add(1000 * profile.Last(static_cast<engine::FramePhase>(p)));
            const engine::PhysicsProfile& physics = world->profile();
            syncIn.Add(1000 * physics.syncIn);
            simulate.Add(1000 * physics.simulate);
            triggers.Add(1000 * physics.triggers);
            syncOut.Add(1000 * physics.syncOut);
            dispatch.Add(1000 * physics.dispatch);
            manifolds.Add(physics.manifolds);
            contacts.Add(physics.contacts);
        }
        btEnterProfileZoneFunc* enter = btGetCurrentEnterProfileZoneFunc();
        btLeaveProfileZoneFunc* leave = btGetCurrentLeaveProfileZoneFunc();
        btSetCustomEnterProfileZoneFunc(&stages::Enter);
        btSetCustomLeaveProfileZoneFunc(&stages::Leave);
        for (int i = 0; i < kFrames; ++i) {
            stages::gFrameUs.fill(0);
            game.Step(kStep);
            for (std::size_t s = 0; s < stages::kNames.size(); ++s) bullet[s].Add(stages::gFrameUs[s]);
        }
        btSetCustomEnterProfileZoneFunc(enter);
        btSetCustomLeaveProfileZoneFunc(leave);
    }
    state.counters["balls"] = bench::RollingBalls();
    state.counters["physics.bodies"] = world->bodyCount();
    state.counters["physics.colliders"] = world->colliderCount();  // without a body: track, triggers
    state.counters["frame_us"] = frame.Median();
    state.counters["x_realtime"] = kStep * 1e6 / frame.Median();
    for (std::size_t p = 0; p < engine::kFramePhaseCount; ++p)
        state.counters[std::string(engine::FramePhaseName(static_cast<engine::FramePhase>(p))) + "_us"] =
            phases[p].Median();
    state.counters["physics.syncIn_us"] = syncIn.Median();
    state.counters["physics.bullet_us"] = simulate.Median();
    state.counters["physics.triggers_us"] = triggers.Median();
    state.counters["physics.syncOut_us"] = syncOut.Median();
    state.counters["physics.dispatch_us"] = dispatch.Median();
    // What the solver works on: manifolds (touching pairs, triggers included) and their points.
    state.counters["physics.manifolds"] = manifolds.Median();
    state.counters["physics.contacts"] = contacts.Median();
    for (std::size_t s = 0; s < stages::kNames.size(); ++s)
        state.counters[std::string("bullet.") + stages::kNames[s] + "_us"] = bullet[s].Median();
}
BENCHMARK(BM_FullWorldFramePhases)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
