#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace engine {

// What a routine waits for between two of its steps.
struct WaitNextFrame {};
struct WaitSeconds { double seconds; };       // game time, stops while the time scale is 0
struct WaitRealSeconds { double seconds; };   // unscaled time
struct WaitEndOfFrame {};
struct WaitUntil { std::function<bool()> predicate; };

inline WaitNextFrame NextFrame() { return {}; }
inline WaitSeconds Seconds(double s) { return {s}; }
inline WaitRealSeconds RealSeconds(double s) { return {s}; }
inline WaitEndOfFrame EndOfFrame() { return {}; }
inline WaitUntil Until(std::function<bool()> predicate) { return {std::move(predicate)}; }

// A routine that runs across frames: a C++20 coroutine returning Routine. It does nothing until
// a host starts it; then it runs at once up to its first co_await, and the scheduler resumes it
// when what it waits for has happened. `co_await otherRoutine()` runs the other routine to its
// end inside this one.
class Routine {
public:
    enum class Wait { None, NextFrame, GameTime, RealTime, EndOfFrame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        std::int64_t waitFrame = 0;  // the frame the wait began in
        double waitUntil = 0;        // time (game or real) at which a timed wait ends
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;  // owned; the routine this one waits for
        promise_type* parent = nullptr;

        ~promise_type() {
            if (child) child.destroy();
        }
        // Coroutine frames come from free lists by size, so a window that restarts its
        // routine every few seconds takes nothing from the heap once its frame size was seen.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitNextFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(WaitEndOfFrame);
        std::suspend_always await_transform(WaitUntil w);

        struct ChildAwaiter {
            promise_type* self;
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& awaited);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(mHandle); }
    // Gives the coroutine away (to the scheduler).
    Handle Release() { return std::exchange(mHandle, {}); }

    // Runs the innermost step of a routine chain; returns true when the whole chain is done.
    static bool Step(Handle top);
    // True when the innermost routine of the chain may run now (`endOfFrame`: we are in the
    // end-of-frame phase).
    static bool IsReady(Handle top, bool endOfFrame);

private:
    explicit Routine(Handle h) : mHandle(h) {}
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

// Identifies a started routine; stays safe to use after the routine has ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace engine
