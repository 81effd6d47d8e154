#include "framework/sim/Simulation.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace Tansy {

namespace {

// Keeps the owner of the event a Tick() is running visible to Reschedule() and Handle, and
// takes it off the list again however the run ends.
class RunningScope {
public:
    RunningScope(std::vector<std::unique_ptr<Simulation::Event<>>*>& running,
                 std::unique_ptr<Simulation::Event<>>& owner)
        : mRunning(running) {
        mRunning.push_back(&owner);
    }
    ~RunningScope() { mRunning.pop_back(); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    std::vector<std::unique_ptr<Simulation::Event<>>*>& mRunning;
};

// Frees the events retired during a Tick() once the outermost one ends, however it ends.
class RetiredFlush {
public:
    RetiredFlush(const std::vector<std::unique_ptr<Simulation::Event<>>*>& running,
                 std::vector<std::unique_ptr<Simulation::Event<>>>& retired)
        : mRunning(running), mRetired(retired) {}
    ~RetiredFlush() {
        if (!mRunning.empty()) return;
        auto retired = std::move(mRetired);
        mRetired.clear();
    }
    RetiredFlush(const RetiredFlush&) = delete;
    RetiredFlush& operator=(const RetiredFlush&) = delete;

private:
    const std::vector<std::unique_ptr<Simulation::Event<>>*>& mRunning;
    std::vector<std::unique_ptr<Simulation::Event<>>>& mRetired;
};

} // namespace

namespace detail {

void LogCallArgsMismatch(std::size_t given, std::size_t expected) {
    engine::Log::Error(fmt::format("CallWithArgs: {0} arguments given, {1} expected; call skipped",
                                   given, expected));
}

void LogCallArgTypeMismatch(std::size_t index, const std::type_info& expected) {
    engine::Log::Error(fmt::format("CallWithArgs: argument {0} is not a {1}; call skipped", index,
                                   engine::FullTypeName(expected)));
}

} // namespace detail

int Simulation::Event<void>::CompareTo(const Event& other) const {
    // Single-precision CompareTo semantics: NaN sorts first, two NaNs are equal.
    const bool thisNaN = std::isnan(tick);
    const bool otherNaN = std::isnan(other.tick);
    if (thisNaN || otherNaN) return thisNaN == otherNaN ? 0 : (thisNaN ? -1 : 1);
    if (tick < other.tick) return -1;
    if (tick > other.tick) return 1;
    return 0;
}

Simulation::StateData& Simulation::State() {
    static StateData state;
    return state;
}

std::uint64_t Simulation::NextSerial() {
    return ++State().lastSerial;
}

void Simulation::SetTimeSource(TimeSource source) {
    State().timeSource = std::move(source);
}

void Simulation::SetManualTime(float seconds) {
    State().manualTime = seconds;
}

float Simulation::Now() {
    const StateData& state = State();
    return state.timeSource ? state.timeSource() : state.manualTime;
}

Simulation::Event<>& Simulation::Enqueue(std::unique_ptr<Event<>> ev, float tick) {
    Event<>& queued = *ev;
    queued.tick = Now() + tick;
    queued.mPlace = Event<>::Place::Queued;
    State().eventQueue.Push(std::move(ev));
    return queued;
}

Simulation::Call& Simulation::ScheduleCall(float tick) {
    Call& call = Schedule<Call>(tick);
    call.IsTriggered = false;
    return call;
}

Simulation::Event<>* Simulation::RescheduleOwned(Event<>& ev, float tick) {
    StateData& state = State();
    switch (ev.mPlace) {
    case Event<>::Place::Running:
        // The running event queues itself again; its Tick() sees it gone and leaves it be.
        for (auto* owner : state.running) {
            if (owner->get() == &ev) return &Enqueue(std::move(*owner), tick);
        }
        break;
    case Event<>::Place::Queued: {
        // Pushing it a second time would run it twice; it moves to the new due time instead.
        const auto& items = state.eventQueue.Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].get() == &ev) return &Enqueue(state.eventQueue.RemoveAt(i), tick);
        }
        break;
    }
    case Event<>::Place::Spare: {
        // A cached event waiting in its pool: taken out, so New() cannot hand it out as well.
        auto pool = state.eventPools.find(std::type_index(typeid(ev)));
        if (pool != state.eventPools.end()) {
            auto& spares = pool->second;
            for (auto it = spares.begin(); it != spares.end(); ++it) {
                if (it->get() != &ev) continue;
                std::unique_ptr<Event<>> owned = std::move(*it);
                spares.erase(it);
                return &Enqueue(std::move(owned), tick);
            }
        }
        break;
    }
    }
    engine::Log::Error(fmt::format("Simulation.Reschedule: {0} is not owned by the queue",
                                   engine::FullTypeName(typeid(ev))));
    return nullptr;
}

int Simulation::Tick() {
    StateData& state = State();
    RetiredFlush flush(state.running, state.retired);
    const float time = Now();
    // `!(time < tick)` rather than `time >= tick`: an event with a NaN due time counts as due
    // instead of blocking the queue for ever.
    while (!state.eventQueue.IsEmpty() && !(time < state.eventQueue.Peek()->tick)) {
        std::unique_ptr<Event<>> ev = state.eventQueue.Pop();
        ev->mPlace = Event<>::Place::Running;
        {
            RunningScope scope(state.running, ev);
            ev->ExecuteEvent();
        }
        // It rescheduled itself: the queue owns it again; it is not cleaned up.
        if (!ev) continue;

        ev->Cleanup();
        ev->mPlace = Event<>::Place::Spare;
        if (ev->ShouldCache) ReturnToPool(std::move(ev));
        // Otherwise it is dropped here.
    }
    return state.eventQueue.Count();
}

void Simulation::ReturnToPool(std::unique_ptr<Event<>> ev) {
    const Event<>& returned = *ev;
    const std::type_info& type = typeid(returned);
    auto pool = State().eventPools.find(std::type_index(type));
    if (pool == State().eventPools.end()) {
        engine::Log::Error(fmt::format("No Pool for: {0}", engine::FullTypeName(type)));
        return;
    }
    pool->second.push_back(std::move(ev));
}

Simulation::Event<>* Simulation::FindLive(std::uint64_t serial) {
    StateData& state = State();
    for (auto* owner : state.running) {
        if (*owner && (*owner)->mSerial == serial) return owner->get();
    }
    for (const auto& ev : state.eventQueue.Items()) {
        if (ev->mSerial == serial) return ev.get();
    }
    return nullptr;
}

void Simulation::DiscardQueued() {
    StateData& state = State();
    std::vector<std::unique_ptr<Event<>>> discarded = state.eventQueue.TakeAll();
    if (state.running.empty()) return; // freed here
    for (auto& ev : discarded) state.retired.push_back(std::move(ev));
}

void Simulation::Clear() {
    DiscardQueued();
}

void Simulation::Reset() {
    StateData& state = State();
    DiscardQueued();
    if (state.running.empty()) {
        state.eventPools.clear();
    } else {
        for (auto& [type, spares] : state.eventPools) {
            for (auto& ev : spares) state.retired.push_back(std::move(ev));
        }
        state.eventPools.clear();
    }
    state.timeSource = nullptr;
    state.manualTime = 0;
}

int Simulation::QueuedCount() {
    return State().eventQueue.Count();
}

} // namespace Tansy
