#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/sim/HeapQueue.h"

namespace Tansy {

// The global queue of timed events, ordered by due time. Code schedules an event (most often a
// Call) to run some seconds of game time from now; the launcher calls Tick() first in every
// frame and Tick() runs every event that has fallen due. Main thread only.
//
// Times are game time in seconds, as 32-bit floats, read from the time source (see
// SetTimeSource); the source must stay constant within a frame.
//
// The queue owns the events in it. The reference that ScheduleCall() and Schedule() return stays
// valid while the event is queued or running; once it has run (or been skipped) it is
// destroyed, unless ShouldCache returns it to its pool. Code that wants to reach the event
// later, e.g. to cancel it, keeps a Handle, which reads as empty once the event is gone.
class Simulation {
public:
    Simulation() = delete;

    // Event<> is the abstract base of all events; Event<T> adds the per-class OnExecute hook.
    template <class T = void>
    class Event;
    class Call;
    // Callable is a std::function type; the event calls it with `args` spread as arguments.
    template <class Callable>
    class CallWithArgs;
    template <class T>
    class Handle;

    // One model object per class T, created with T's default constructor on first use.
    template <class T>
    struct InstanceRegister {
        static std::unique_ptr<T>& instance() {
            static std::unique_ptr<T> slot = std::make_unique<T>();
            return slot;
        }
    };

    // Game time in seconds. Without a source set, a manual clock is read (see SetManualTime).
    using TimeSource = std::function<float()>;
    // An empty source switches back to the manual clock.
    static void SetTimeSource(TimeSource source);
    static void SetManualTime(float seconds);
    static float Now();

    // An event of class T: a spare one from the pool of T, else a new one. The first request
    // for a class creates its pool. The caller owns the result until it queues it.
    template <class T>
    static std::unique_ptr<T> New();

    // A Call due `tick` seconds from now, not triggered yet. Set its Action; it runs on the
    // first Tick() at or after the due time.
    static Call& ScheduleCall(float tick);
    // An event of class T due `tick` seconds from now.
    template <class T>
    static T& Schedule(float tick);
    // Makes `ev` due `tick` seconds from now. Meant for the event that is running (it stays
    // queued and is not cleaned up); a queued event moves to its new due time; a spare event
    // in its pool leaves the pool. An event the queue does not own is refused with an error.
    template <class T>
    static T& Reschedule(T& ev, float tick);
    // Queues an event the caller owns (from New()), due `tick` seconds from now. Not null.
    template <class T>
    static T& Reschedule(std::unique_ptr<T> ev, float tick);

    // Runs every due event in heap order and returns the number still queued. Events queued
    // with delay 0 while it runs are due at once and run in the same Tick(). Nothing is caught:
    // an event that throws ends the Tick() and the events not yet popped stay queued.
    static int Tick();
    // Empties the queue; the pools stay as they are.
    static void Clear();
    // Empties the queue and the pools and returns to the manual clock at 0 (tests, restarts).
    static void Reset();
    static int QueuedCount();

    // The model object of InstanceRegister<T>; null after DestroyModel<T>() until SetModel<T>()
    // gives a new one.
    template <class T>
    static T* GetModel() {
        return InstanceRegister<T>::instance().get();
    }
    template <class T>
    static void SetModel(std::unique_ptr<T> instance) {
        InstanceRegister<T>::instance() = std::move(instance);
    }
    template <class T>
    static void DestroyModel() {
        InstanceRegister<T>::instance().reset();
    }

private:
    struct EventOrder;
    struct StateData;

    static StateData& State();
    static std::uint64_t NextSerial();
    static Event<>& Enqueue(std::unique_ptr<Event<>> ev, float tick);
    static Event<>* RescheduleOwned(Event<>& ev, float tick);
    static Event<>* FindLive(std::uint64_t serial);
    static void ReturnToPool(std::unique_ptr<Event<>> ev);
    static void DiscardQueued();
};

// The base of every scheduled event.
template <>
class Simulation::Event<void> {
public:
    virtual ~Event() = default;

    // Due time, seconds of game time.
    float tick = 0;
    // When set, the event goes back to the pool of its class after it has run.
    bool ShouldCache = false;

    // Orders by due time: negative, zero or positive. A NaN due time orders before every
    // number (and equal to another NaN), so the heap order stays total.
    virtual int CompareTo(const Event& other) const;
    virtual void Execute() = 0;
    virtual bool Precondition() { return true; }
    // Runs Execute() when Precondition() holds.
    virtual void ExecuteEvent() {
        if (Precondition()) Execute();
    }
    // Resets the event after it ran, before it is dropped or pooled.
    virtual void Cleanup() {}

private:
    friend class Simulation;
    enum class Place { Spare, Queued, Running };
    Place mPlace = Place::Spare;
    // Unique per hand-out from New(); what a Handle recognises the event by.
    std::uint64_t mSerial = 0;
};

template <class T>
class Simulation::Event : public Simulation::Event<void> {
public:
    // Called with the event after each run of Execute(); none by default.
    static inline std::function<void(T&)> OnExecute;

    // Runs Execute() when Precondition() holds, then OnExecute if set.
    void ExecuteEvent() override {
        if (!this->Precondition()) return;
        this->Execute();
        if (OnExecute) OnExecute(static_cast<T&>(*this));
    }
};

// A wrapped callable with no arguments.
class Simulation::Call : public Simulation::Event<Simulation::Call> {
public:
    std::function<void()> Action;
    bool IsCanceled = false;
    // True once the call has run (also when it had no Action).
    bool IsTriggered = false;

    void Cancel() { IsCanceled = true; }

    bool Precondition() override { return !IsCanceled; }
    void Execute() override {
        if (Action) Action();
        IsTriggered = true;
    }
    void Cleanup() override {
        Action = nullptr;
        IsCanceled = false;
    }
};

namespace detail {
// Logs why the arguments of a CallWithArgs do not fit its action.
void LogCallArgsMismatch(std::size_t given, std::size_t expected);
void LogCallArgTypeMismatch(std::size_t index, const std::type_info& expected);
} // namespace detail

// A callable with untyped arguments. Arguments that do not fit the callable's parameters
// (count or types) are logged and the call is skipped.
template <class R, class... Args>
class Simulation::CallWithArgs<std::function<R(Args...)>>
    : public Simulation::Event<Simulation::CallWithArgs<std::function<R(Args...)>>> {
public:
    std::function<R(Args...)> Action;
    std::vector<std::any> args;

    void Execute() override {
        if (!Action) return;
        if (args.size() != sizeof...(Args)) {
            detail::LogCallArgsMismatch(args.size(), sizeof...(Args));
            return;
        }
        CallSpread(std::index_sequence_for<Args...>{});
    }
    void Cleanup() override {
        Action = nullptr;
        args.clear();
    }

private:
    template <std::size_t... I>
    void CallSpread(std::index_sequence<I...>) {
        [[maybe_unused]] std::tuple<std::decay_t<Args>*...> values{std::any_cast<std::decay_t<Args>>(&args[I])...};
        bool fits = true;
        ((std::get<I>(values) ? void() : (fits = false, detail::LogCallArgTypeMismatch(I, typeid(std::decay_t<Args>)))), ...);
        if (!fits) return;
        Action(*std::get<I>(values)...);
    }
};

// Refers to a scheduled event without owning it.
template <class T>
class Simulation::Handle {
public:
    Handle() = default;
    explicit Handle(const T& ev) : mSerial(ev.mSerial) {}

    // The event while it is queued or running, else null.
    T* Get() const { return mSerial == 0 ? nullptr : static_cast<T*>(Simulation::FindLive(mSerial)); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::uint64_t mSerial = 0;
};

struct Simulation::EventOrder {
    int operator()(const std::unique_ptr<Event<>>& a, const std::unique_ptr<Event<>>& b) const {
        return a->CompareTo(*b);
    }
};

struct Simulation::StateData {
    HeapQueue<std::unique_ptr<Event<>>, EventOrder> eventQueue;
    // Spare events per exact class, used as stacks.
    std::unordered_map<std::type_index, std::vector<std::unique_ptr<Event<>>>> eventPools;
    // Owners of the events being run by the Tick() calls in progress, innermost last.
    std::vector<std::unique_ptr<Event<>>*> running;
    // Events cleared away while a Tick() runs; one of them may be the running event's caller,
    // so they are freed when the outermost Tick() ends.
    std::vector<std::unique_ptr<Event<>>> retired;
    TimeSource timeSource;
    float manualTime = 0;
    std::uint64_t lastSerial = 0;
};

template <class T>
std::unique_ptr<T> Simulation::New() {
    static_assert(std::is_base_of_v<Event<>, T>, "scheduled events derive from Simulation::Event");
    auto [pool, created] = State().eventPools.try_emplace(std::type_index(typeid(T)));
    if (created) {
        pool->second.reserve(4);
        pool->second.push_back(std::make_unique<T>());
    }
    std::unique_ptr<T> ev;
    if (pool->second.empty()) {
        ev = std::make_unique<T>();
    } else {
        ev.reset(static_cast<T*>(pool->second.back().release()));
        pool->second.pop_back();
    }
    ev->mSerial = NextSerial();
    return ev;
}

template <class T>
T& Simulation::Schedule(float tick) {
    return static_cast<T&>(Enqueue(New<T>(), tick));
}

template <class T>
T& Simulation::Reschedule(T& ev, float tick) {
    RescheduleOwned(ev, tick);
    return ev;
}

template <class T>
T& Simulation::Reschedule(std::unique_ptr<T> ev, float tick) {
    static_assert(std::is_base_of_v<Event<>, T>, "scheduled events derive from Simulation::Event");
    if (!ev) {
        engine::Log::Error("Simulation.Reschedule: no event given");
        std::abort();
    }
    if (ev->mSerial == 0) ev->mSerial = NextSerial();
    return static_cast<T&>(Enqueue(std::move(ev), tick));
}

} // namespace Tansy
