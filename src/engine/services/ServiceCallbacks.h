#pragma once

#include <functional>

namespace engine {

// The desktop stand-ins answer as the real services do: later, through a callback, on the main
// thread. A routine on a hidden host object of the current scene waits out the delay, then
// calls. Answers still pending when their scene goes are dropped with it.
class ServiceCallbacks {
public:
    // Calls `answer` once `seconds` of real (unscaled) time have passed, at the earliest in the
    // routine pass of the next frame. A negative delay never answers. Without a current scene
    // nothing can answer, and the call is dropped.
    static void After(double seconds, std::function<void()> answer);
    // Answers waiting right now (tests).
    static int PendingCount();
};

} // namespace engine
