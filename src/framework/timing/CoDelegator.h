#pragma once

#include "engine/core/Routine.h"
#include "framework/singleton/SXSingletonBehaviour.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Hosts routines for plain objects that cannot host them, and defers calls to the next frame
// or to the end of the current frame.
class CoDelegator : public SXSingletonBehaviour<CoDelegator> {
public:
    static engine::RoutineHandle StartRoutine(engine::Routine routine, std::string name = {});
    static void StopRoutine(engine::RoutineHandle handle);
    static void StopRoutine(std::string_view name);

    // Every call queued during one frame runs in the next frame, in the order queued.
    static void NextTickCall(std::function<void()> action);
    // Every call queued before the end of this frame runs then, after the frame is drawn.
    static void WaitForEndCall(std::function<void()> action);

    // Drops queued calls and forgets the routines (tests, a new runtime).
    static void ResetState();

private:
    static engine::Routine _NextTickCall();
    static engine::Routine _WaitForEndCall();

    static inline std::vector<std::function<void()>> mNextTickCalls;
    static inline engine::RoutineHandle mNextTickRoutine;
    static inline std::vector<std::function<void()>> mWaitForEndCalls;
    static inline engine::RoutineHandle mWaitForEndRoutine;
};
