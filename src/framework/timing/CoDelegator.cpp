/*
 * Runs routines on the shared instance and collects deferred calls in two static queues, one per
 * point in the frame. The first call queued starts a routine that waits, takes the whole queue and
 * runs it; calls made during the wait just join the queue.
 */
#include "framework/timing/CoDelegator.h"

#include "engine/core/RoutineScheduler.h"

engine::RoutineHandle CoDelegator::StartRoutine(engine::Routine routine, std::string name) {
    CoDelegator* host = Instance();
    if (!host) return {};
    // The qualified name is needed: a plain StartRoutine would pick the static one and recurse.
    return host->engine::Component::StartRoutine(std::move(routine), std::move(name));
}

void CoDelegator::StopRoutine(engine::RoutineHandle handle) { engine::RoutineScheduler::Instance().Stop(handle); }

void CoDelegator::StopRoutine(std::string_view name) {
    if (CoDelegator* host = Instance()) host->engine::Component::StopRoutine(name);
}

void CoDelegator::NextTickCall(std::function<void()> action) {
    mNextTickCalls.push_back(std::move(action));
    // If no routine can start for lack of a scene, the call stays queued until a later
    // NextTickCall starts one.
    if (!engine::RoutineScheduler::Instance().IsRunning(mNextTickRoutine)) mNextTickRoutine = StartRoutine(_NextTickCall());
}

void CoDelegator::WaitForEndCall(std::function<void()> action) {
    mWaitForEndCalls.push_back(std::move(action));
    if (!engine::RoutineScheduler::Instance().IsRunning(mWaitForEndRoutine))
        mWaitForEndRoutine = StartRoutine(_WaitForEndCall());
}

engine::Routine CoDelegator::_NextTickCall() {
    co_await engine::NextFrame();
    // Calls queued while the batch runs would be emptied with it; they wait for the next batch.
    std::vector<std::function<void()>> batch = std::move(mNextTickCalls);
    mNextTickCalls.clear();
    // Emptied before the calls run, while this routine is still in progress, so that a call
    // queuing another starts a new routine for it.
    mNextTickRoutine = {};
    for (auto& call : batch)
        if (call) call();
}

engine::Routine CoDelegator::_WaitForEndCall() {
    co_await engine::EndOfFrame();
    std::vector<std::function<void()>> batch = std::move(mWaitForEndCalls);
    mWaitForEndCalls.clear();
    mWaitForEndRoutine = {};
    for (auto& call : batch)
        if (call) call();
}

void CoDelegator::ResetState() {
    mNextTickCalls.clear();
    mWaitForEndCalls.clear();
    mNextTickRoutine = {};
    mWaitForEndRoutine = {};
}
