// Counts heap allocations while tweens run: once the pool has grown, running and restarting
// tweens allocates nothing.

#include "TweenFixture.h"

#include "engine/tween/TransformTweens.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
} // namespace

// GCC cannot see that these replacements pair malloc with free and warns at -O2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Every form that ends in the deletes below is replaced, so each block is freed as it was made
// (the standard library's temporary buffers come from the nothrow form).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using TweenAllocationTest = TweenFixture;

TEST_F(TweenAllocationTest, SteadyStateAllocatesNothing) {
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 20; ++i) objects.push_back(&scene.CreateObject("coin"));
    const glm::vec3 path[] = {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    int completions = 0;
    auto startWave = [&] {
        for (engine::GameObject* o : objects) {
            engine::Transform& tr = o->transform();
            engine::DOMove(tr, {5, 0, 0}, 0.5f).OnComplete([&completions] { ++completions; });
            engine::DOScale(tr, 2, 0.5f).SetEase(engine::Ease::OutBack);
            engine::DOLocalRotate(tr, {0, 360, 0}, 0.5f, engine::RotateMode::FastBeyond360);
            engine::DOPath(tr, path, 0.5f);
            engine::DOShakePosition(tr, 0.5f, 0.3f);
        }
    };
    // Warm-up: the pool, its lists and the path and shake buffers grow once.
    startWave();
    Frames(3);
    std::size_t pool = Tweens().PoolSize();

    gAllocations = 0;
    gCounting = true;
    startWave();
    Frames(3);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(Tweens().PoolSize(), pool);
    EXPECT_EQ(completions, 40);
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

} // namespace
