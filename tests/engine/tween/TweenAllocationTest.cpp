// Counts heap allocations while tweens run: once the pool has grown, running and restarting
// tweens allocates nothing.

#include "TweenFixture.h"

#include "engine/tween/TransformTweens.h"
#include "support/AllocationCounter.h"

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

    const long long before = allocation::NewCallCount();
    startWave();
    Frames(3);
    EXPECT_EQ(allocation::NewCallCount() - before, 0);
    EXPECT_EQ(Tweens().PoolSize(), pool);
    EXPECT_EQ(completions, 40);
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

} // namespace
