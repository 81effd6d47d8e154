#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace engine {

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineHandle RoutineScheduler::Start(Routine routine, std::uint64_t hostId, std::string name) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint64_t id = mNextId++;
    mEntries.push_back({id, hostId, std::move(name), h, false});
    // The first step runs at once, as the caller expects.
    ++mPassDepth;
    bool done = Routine::Step(h);
    --mPassDepth;
    if (done) {
        for (Entry& e : mEntries)
            if (e.id == id) e.stopped = true;
        if (mPassDepth == 0) Collect();
    }
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& e : mEntries)
        if (e.id == handle.id) e.stopped = true;
    if (mPassDepth == 0) Collect();
}

void RoutineScheduler::Stop(std::uint64_t hostId, std::string_view name) {
    for (Entry& e : mEntries)
        if (e.hostId == hostId && e.name == name) e.stopped = true;
    if (mPassDepth == 0) Collect();
}

void RoutineScheduler::StopAll(std::uint64_t hostId) {
    for (Entry& e : mEntries)
        if (e.hostId == hostId) e.stopped = true;
    if (mPassDepth == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::ResumeFrame() { Resume(false); }
void RoutineScheduler::ResumeEndOfFrame() { Resume(true); }

void RoutineScheduler::Resume(bool endOfFrame) {
    ++mPassDepth;
    // Routines started during the pass are appended; they already ran their first step.
    std::size_t count = mEntries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (mEntries[i].stopped) continue;
        Routine::Handle h = mEntries[i].top;
        if (!Routine::IsReady(h, endOfFrame)) continue;
        if (Routine::Step(h)) mEntries[i].stopped = true;
    }
    --mPassDepth;
    if (mPassDepth == 0) Collect();
}

void RoutineScheduler::Collect() {
    // The list of dead frames borrows a kept buffer, so collecting allocates nothing once it has
    // grown; a collection started while frames are destroyed below gets a fresh one.
    std::vector<Routine::Handle> dead;
    dead.swap(mDeadSpare);
    std::erase_if(mEntries, [&](const Entry& e) {
        if (e.stopped) dead.push_back(e.top);
        return e.stopped;
    });
    // Destroying a frame may end a host's last reference to other routines; do it after the erase.
    for (Routine::Handle h : dead) h.destroy();
    dead.clear();
    if (dead.capacity() > mDeadSpare.capacity()) dead.swap(mDeadSpare);
}

void RoutineScheduler::Clear() {
    for (Entry& e : mEntries) e.stopped = true;
    if (mPassDepth == 0) Collect();
}

} // namespace engine
