// The model's cost on a main-window refresh and on a checkpoint pass, with 100 balls in one
// world: the queries the window makes each refresh (income, the four checks with their costs,
// the merge level, the highest level) must stay under 20 µs together, and an earning
// (HeroInfo::TriggerAddCoin) must neither allocate nor recompute the cached price.
//
// Allocations are counted with a replaced operator new; price recomputations with an observer
// of the ball's cached price.

#include "app/GameLaunch.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/data/StateVal.h"
#include "framework/persist/CfgKeys.h"
#include "framework/persist/CfgPublicData.h"
#include "game/model/CoinBean.h"
#include "game/model/CoinMgr.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/HeroInfo.h"
#include "game/model/ModelManagers.h"
#include "game/rewards/BufferMgr.h"
#include "tables/RefFactory.h"
#include "tables/RefHero.h"
#include "tables/RefLayout.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kBalls = 100;

// Counts the cached price's recomputations: a StateVal notifies its observers on every
// recomputation.
struct RecomputeCounter : Tansy::Observer {
    long count = 0;
    void ReCompute() override { ++count; }
};

// One world of three listed ones, layout level 16 with room for 120 balls, holding 100 balls
// of levels 1–12 that all roll; every manager the model needs, over an in-memory save file.
class ModelWorld {
public:
    ModelWorld() {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        engine::Time::BeginFrame(1);  // past the layout wait of the start
        engine::WallClock::SetTestClock({2024, 5, 1, 12, 0, 0});
        FillTables();
        mStore = engine::PrefsStore::InMemory();
        engine::PlayerPrefs::Bind(mStore.get());
        Tansy::CfgPublicData::Reset();
        mScene = std::make_unique<engine::Scene>();
        mScene->CreateObject("GameLaunch").AddComponent<Gyrell::GameLaunch>();
        DataMgr::Instance()->Init("Gyrell");
        BufferMgr::Create();
        CoinMgr::Create();
        mRoster = Gyrell::FactoryDataMgr::Create();
        CoinMgr::Instance()->EnableFacCoin(*mRoster);

        Gyrell::FactoryInfo& world = World();
        world.mKeyLayoutLevel().SetVal(16);
        world.ResetLayout();
        world.mKeyIncomeLV().SetVal(3);
        world.mKeySummonLV().SetVal(250);
        world.mKeyMergeTimes().SetVal(40);
        for (int i = 1; i < kBalls; ++i) world.OnSuccessUpSummon(1 + (i * 7) % 12, false);
        for (const auto& hero : world.mHeros()) {
            hero->mCanMerge = true;
            hero->UnitPrice();  // the first read computes and starts observing
        }
        world.mCoinBean().ForceSetCoin(5000);
    }
    ~ModelWorld() {
        ResetModelManagers();
        mScene.reset();
        engine::PlayerPrefs::Bind(nullptr);
        engine::WallClock::UseSystemClock();
    }

    Gyrell::FactoryInfo& World() { return *mRoster->FactoryOfID(1); }

private:
    static void FillTables() {
        using namespace Gyrell;
        RefFactory::CacheMap().Clear();
        RefHero::CacheMap().Clear();
        RefLayout::CacheMap().Clear();
        for (int world = 1; world <= 3; ++world) {
            RefFactory factory;
            factory.SetIndex(world);
            factory.SetFactoryType(FactoryType::A);
            RefFactory::CacheMap().TryAdd(world, factory);
            for (int level = 1; level <= 16; ++level) {
                const int id = (world - 1) * 16 + level;
                RefHero hero;
                hero.SetHeroID(id);
                hero.SetFactoryID(world);
                hero.SetLevel(level);
                hero.SetTemplate_Normal("Ball_" + std::to_string(level));
                RefHero::CacheMap().TryAdd(id, hero);
                RefLayout layout;
                layout.SetLayoutID(id);
                layout.SetFactoryID(world);
                layout.SetLevel(level);
                layout.SetHeroMaxNum(120);
                RefLayout::CacheMap().TryAdd(id, layout);
            }
        }
    }

    std::unique_ptr<engine::PrefsStore> mStore;
    std::unique_ptr<engine::Scene> mScene;
    Gyrell::FactoryDataMgr* mRoster = nullptr;
};

// Everything the main window asks the model on one refresh.
void BM_MainWindowRefreshQueries(benchmark::State& state) {
    ModelWorld model;
    Gyrell::FactoryInfo& world = model.World();
    if (world.mHeroNum() != kBalls) state.SkipWithError("the world does not hold 100 balls");
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.IncomePerSec());
        benchmark::DoNotOptimize(world.CanSummonUp());
        benchmark::DoNotOptimize(world.SummonTimesUpCost());
        benchmark::DoNotOptimize(world.CanMergeHero());
        benchmark::DoNotOptimize(world.MergeHeroCost());
        benchmark::DoNotOptimize(world.CanUpLayout());
        benchmark::DoNotOptimize(world.UpLayoutCost());
        benchmark::DoNotOptimize(world.CanIncomeUp());
        benchmark::DoNotOptimize(world.IncomeUpCost());
        benchmark::DoNotOptimize(world.CheckMergeHeroNum());
        benchmark::DoNotOptimize(world.CurMaxHeroLevel());
    }
    const long before = bench::NewCallCount();
    for (int i = 0; i < 1000; ++i) {
        benchmark::DoNotOptimize(world.IncomePerSec());
        benchmark::DoNotOptimize(world.CanMergeHero());
        benchmark::DoNotOptimize(world.CanSummonUp());
    }
    state.counters["allocs_per_refresh"] = static_cast<double>(bench::NewCallCount() - before) / 1000;
    state.counters["balls"] = world.mHeroNum();
}
BENCHMARK(BM_MainWindowRefreshQueries)->Unit(benchmark::kMicrosecond);

// One checkpoint pass of one ball, a listener on the balance key as a window would have.
void EarnLoop(benchmark::State& state, int incomeLevel) {
    ModelWorld model;
    Gyrell::FactoryInfo& world = model.World();
    world.mKeyIncomeLV().SetVal(incomeLevel);
    int keyChanges = 0;
    world.mCoinBean().mKeyCoin().OnChange0.Subscribe([&keyChanges] { ++keyChanges; });
    Gyrell::HeroInfo& ball = *world.mHeros()[kBalls / 2];
    ball.UnitPrice();
    RecomputeCounter recomputes;
    ball.mStateUnitPrice().Register(&recomputes);
    ball.TriggerAddCoin();  // the first write after a flush marks the entries pending once

    const long before = bench::NewCallCount();
    long calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ball.TriggerAddCoin());
        ++calls;
    }
    state.counters["allocs_per_call"] = static_cast<double>(bench::NewCallCount() - before) / static_cast<double>(calls);
    state.counters["price_recomputes"] = static_cast<double>(recomputes.count);
    state.counters["key_listener_calls"] = keyChanges;
    state.counters["price"] = ball.UnitPrice();
    ball.mStateUnitPrice().UnRegister(&recomputes);
}

// Income level 1: whole prices, so the balance's save-file text stays short.
void BM_TriggerAddCoin(benchmark::State& state) { EarnLoop(state, 1); }
BENCHMARK(BM_TriggerAddCoin)->Iterations(200000);

// Income level 3 (× 1.2): fractional prices, whose sums soon need all 15 significant digits in
// the save file's double text; a text longer than the string's inline buffer (15 characters)
// is built on the heap by the double-text writer, once for the balance and once for the total.
void BM_TriggerAddCoin_FractionalPrices(benchmark::State& state) { EarnLoop(state, 3); }
BENCHMARK(BM_TriggerAddCoin_FractionalPrices)->Iterations(200000);

} // namespace

BENCHMARK_MAIN();
