/*
 * Runs all tweens from a pool of slots. Create takes or adds a slot and lists it as active;
 * Advance drops dead tweens, then steps the rest through delay, start values, loops and finish.
 * Killing only marks a slot and changes its generation, which cuts off old handles at once, while
 * Compact later removes it from the active list and frees it. That split lets callbacks start or
 * kill tweens while the list is being walked.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Reset returns to this seed, so the shake generator begins each run in the same state.
constexpr std::uint64_t kShakeSeed = 0x5EEDC0FFEEull;
// Float steps add up to a hair under the duration (18 × 1/60 s); that still ends the loop.
constexpr double kTimeEpsilon = 1e-6;

// A single operation's check; the per-frame check walks the scene once for all tweens.
bool TargetAlive(const TweenCore& core) {
    Scene* scene = Scene::Current();
    // An id of 0 means nothing is watched; without a current scene, a watched target counts as
    // gone.
    if (core.objectId != 0 && (!scene || !scene->FindObject(core.objectId))) return false;
    if (core.componentId != 0 && (!scene || !scene->FindComponent(core.componentId))) return false;
    return true;
}

} // namespace

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() : mFree(kTweenKindCount), mShakeRng(kShakeSeed) {}
TweenManager::~TweenManager() = default;

Tween TweenManager::Create(TweenKind kind, float duration, TweenCore*& core) {
    std::uint32_t index;
    std::vector<std::uint32_t>* free = &mFree[static_cast<std::size_t>(kind)];
    // When its own kind has no free slot, the first non-empty list of another kind serves; the
    // pool grows only if all are empty.
    for (std::size_t k = 0; free->empty() && k < mFree.size(); ++k) free = &mFree[k];
    if (!free->empty()) {
        index = free->back();
        free->pop_back();
    } else {
        index = static_cast<std::uint32_t>(mSlots.size());
        // Each state is allocated separately so its address stays fixed when mSlots grows: a
        // callback may create tweens while Step still holds a reference to this one.
        mSlots.push_back(std::make_unique<TweenCore>());
    }
    core = mSlots[index].get();
    core->ResetForReuse();
    core->state = TweenCore::State::Active;
    core->kind = kind;
    // Negative, infinite and NaN durations become 0, which finishes the tween on its first step
    // after the delay.
    core->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    mActive.push_back(index);
    return Tween(index, core->generation);
}

TweenCore* TweenManager::Find(const Tween& handle) const {
    if (handle.mIndex >= mSlots.size()) return nullptr;
    TweenCore* core = mSlots[handle.mIndex].get();
    if (core->generation != handle.mGeneration || core->state != TweenCore::State::Active) return nullptr;
    return core;
}

void TweenManager::MarkKilled(TweenCore& core) {
    // A slot already killed or free keeps its generation.
    if (core.state != TweenCore::State::Active) return;
    // The index stays in mActive until Compact, so a walk in progress keeps its positions.
    core.state = TweenCore::State::Killed;
    ++core.generation;
    if (core.generation == 0) core.generation = 1;  // 0 never matches: default handles use it
}

void TweenManager::Compact() {
    // Slots are reset and reused only here, never while a tween of theirs may be running a
    // callback, getter or setter.
    std::erase_if(mActive, [&](std::uint32_t index) {
        TweenCore& core = *mSlots[index];
        if (core.state != TweenCore::State::Killed) return false;
        // Must come before the reset, which sets the kind back to Position and would file the slot
        // in the wrong list.
        mFree[static_cast<std::size_t>(core.kind)].push_back(index);
        core.ResetForReuse();
        core.state = TweenCore::State::Free;
        return true;
    });
}

void TweenManager::Finish(TweenCore& core) {
    // Set before the callback runs, so a Complete call from inside it returns at once instead of
    // finishing again.
    core.complete = true;
    if (!core.IsEndless()) core.completedLoops = core.loops;
    core.elapsed = core.duration;
    core.ApplyEnd();
    std::uint32_t generation = core.generation;
    // The callback may kill this tween or give it a new callback; it runs from a local.
    std::function<void()> callback = std::move(core.onComplete);
    core.onComplete = nullptr;
    if (callback) callback();
    // A changed generation means the callback killed the tween, so its slot is left alone.
    if (core.generation != generation) return;
    // The callback goes back unless it installed a successor, so a tween kept alive can call it
    // again after a rewind.
    if (!core.onComplete) core.onComplete = std::move(callback);
    if (core.autoKill) MarkKilled(core);
}

void TweenManager::Step(TweenCore& core, double scaledDelta, double unscaledDelta) {
    if (core.paused || core.complete) return;
    double dt = core.unscaledTime ? unscaledDelta : scaledDelta;
    if (core.delayElapsed < core.delay) {
        core.delayElapsed += dt;
        if (core.delayElapsed + kTimeEpsilon < core.delay) return;
        // Time beyond the delay counts towards the first loop: with 0.09 s of a 0.1 s delay
        // waited, a 0.02 s step leaves 0.01 s. The maximum absorbs the tiny negative rest that the
        // tolerance lets through.
        dt = std::max(0.0, core.delayElapsed - core.delay);
        core.delayElapsed = core.delay;
    }
    if (!core.started) core.TakeStartValues(mShakeRng);
    // Also keeps the divisions below from dividing by zero; even an endless tween finishes here.
    if (core.duration <= 0) {
        Finish(core);
        return;
    }
    core.elapsed += dt;
    if (core.elapsed + kTimeEpsilon >= core.duration) {
        // One long step may span several loops. With a duration of 0.5 and 1.1 s elapsed, two
        // loops have passed and 0.1 s remains; if two or fewer loops were left, the tween finishes
        // instead.
        double passed = std::floor((core.elapsed + kTimeEpsilon) / core.duration);
        if (!core.IsEndless() && passed >= core.loops - core.completedLoops) {
            Finish(core);
            return;
        }
        core.completedLoops += static_cast<int>(passed);
        core.elapsed = std::max(0.0, core.elapsed - passed * core.duration);
    }
    core.ApplyAt(core.completedLoops, static_cast<float>(core.elapsed / core.duration));
}

void TweenManager::KillTweensOfDeadTargets() {
    Scene* scene = Scene::Current();
    // Ids lead to live objects through the scene's id map, so this costs one lookup per running
    // tween however many objects the scene holds.
    for (std::uint32_t index : mActive) {
        TweenCore& core = *mSlots[index];
        if (core.state != TweenCore::State::Active) continue;
        // A watched component takes precedence; the object id is looked up only when there is
        // none.
        bool targetGone = core.componentId != 0 ? !scene || !scene->FindComponent(core.componentId)
                                                : core.objectId != 0 && (!scene || !scene->FindObject(core.objectId));
        // Only marks the slot, which leaves mActive unchanged during this loop and runs no
        // completion callback.
        if (targetGone) MarkKilled(core);
    }
}

void TweenManager::Update() {
    if (Time::frameCount() == mUpdatedFrame) return;
    mUpdatedFrame = Time::frameCount();
    Advance(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
    if (mAdvancing) return;  // a callback asking for another step waits for the next frame
    mAdvancing = true;
    // Frees what was killed since the last step, so the walk starts on a short list.
    Compact();
    KillTweensOfDeadTargets();
    // Tweens started by callbacks during the walk are appended and wait for the next frame.
    std::size_t count = mActive.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up by position each time, since a callback that starts a tween may reallocate
        // mActive.
        TweenCore& core = *mSlots[mActive[i]];
        if (core.state == TweenCore::State::Active) Step(core, deltaTime, unscaledDeltaTime);
    }
    mAdvancing = false;
    Compact();
}

void TweenManager::KillOne(TweenCore& core, bool complete) {
    std::uint32_t generation = core.generation;
    if (complete) CompleteOne(core);
    // Completing may already have killed the tween through autoKill; one that is kept alive still
    // has its generation and is killed here.
    if (core.generation == generation) MarkKilled(core);
}

void TweenManager::CompleteOne(TweenCore& core) {
    if (core.IsEndless() || core.complete || core.state != TweenCore::State::Active) return;
    if (!TargetAlive(core)) {
        MarkKilled(core);
        return;
    }
    // A tween still waiting out its delay has no start values yet, and its end value may depend on
    // them, as with Incremental loops or paths.
    if (!core.started) core.TakeStartValues(mShakeRng);
    core.delayElapsed = core.delay;
    Finish(core);
}

void TweenManager::RewindOne(TweenCore& core) {
    core.elapsed = 0;
    core.delayElapsed = 0;
    core.completedLoops = 0;
    core.complete = false;
    core.paused = true;
    // Nothing has been written to the target before the start, so there is nothing to put back.
    // Once started, the flag stays set and a replay uses the start values first taken.
    if (!core.started) return;
    if (!TargetAlive(core)) {
        MarkKilled(core);
        return;
    }
    core.ApplyAt(0, 0.0f);
}

template <class Fn>
int TweenManager::ForEachOfTarget(const void* target, Fn&& fn) {
    // Tweens without a target have a null key, so a null argument must not be matched against
    // them.
    if (!target) return 0;
    int touched = 0;
    // Callbacks may start tweens (appended) or kill any; only the tweens there at the start count.
    std::size_t count = mActive.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore& core = *mSlots[mActive[i]];
        if (core.state != TweenCore::State::Active || core.targetKey != target) continue;
        fn(core);
        ++touched;
    }
    return touched;
}

int TweenManager::Kill(const void* target, bool complete) {
    return ForEachOfTarget(target, [&](TweenCore& core) { KillOne(core, complete); });
}
int TweenManager::Complete(const void* target) {
    // The count includes endless and already complete tweens, which CompleteOne leaves unchanged.
    return ForEachOfTarget(target, [&](TweenCore& core) { CompleteOne(core); });
}
int TweenManager::Pause(const void* target) {
    return ForEachOfTarget(target, [](TweenCore& core) { core.paused = true; });
}
int TweenManager::Play(const void* target) {
    return ForEachOfTarget(target, [](TweenCore& core) { core.paused = false; });
}
int TweenManager::Rewind(const void* target) {
    return ForEachOfTarget(target, [&](TweenCore& core) { RewindOne(core); });
}
int TweenManager::Restart(const void* target) {
    return ForEachOfTarget(target, [&](TweenCore& core) {
        RewindOne(core);
        // Has to follow the rewind, which leaves the tween paused.
        core.paused = false;
    });
}

int TweenManager::KillAll(bool complete) {
    int touched = 0;
    // Tweens started by completion callbacks lie beyond this count and survive.
    std::size_t count = mActive.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore& core = *mSlots[mActive[i]];
        if (core.state != TweenCore::State::Active) continue;
        KillOne(core, complete);
        ++touched;
    }
    return touched;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (std::uint32_t index : mActive) {
        const TweenCore& core = *mSlots[index];
        // Paused and delayed tweens count; one kept after completing does not.
        if (core.state == TweenCore::State::Active && core.targetKey == target && !core.complete) return true;
    }
    return false;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    // Killed slots stay listed until Compact, so the size of mActive would be too high.
    for (std::uint32_t index : mActive)
        if (mSlots[index]->state == TweenCore::State::Active) ++count;
    return count;
}

void TweenManager::Reset() {
    for (std::uint32_t index : mActive) MarkKilled(*mSlots[index]);
    // During a step the walk relies on its fixed count, so the list must not shrink; Advance
    // compacts it at the end.
    if (!mAdvancing) Compact();
    mShakeRng = kShakeSeed;
    // Lets Update run again even within the current frame.
    mUpdatedFrame = -1;
}

} // namespace engine
