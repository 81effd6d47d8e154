#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Runs every started routine. Routines belong to a host (a component's instance id); they end
// with their host. Stopped routines are freed after the pass that stopped them, so a routine
// may stop itself or another from inside a step.
class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    RoutineHandle Start(Routine routine, std::uint64_t hostId, std::string name = {});
    void Stop(RoutineHandle handle);
    void Stop(std::uint64_t hostId, std::string_view name);
    void StopAll(std::uint64_t hostId);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    // Frame phase 4: routines waiting for the next frame, game time, real time or a predicate.
    void ResumeFrame();
    // Frame phase 7: routines waiting for the end of the frame.
    void ResumeEndOfFrame();
    // Ends every routine (runtime shutdown, test set-up).
    void Clear();

private:
    struct Entry {
        std::uint64_t id;
        std::uint64_t hostId;
        std::string name;
        Routine::Handle top;
        bool stopped;
    };
    void Resume(bool endOfFrame);
    void Collect();

    std::vector<Entry> mEntries;
    std::vector<Routine::Handle> mDeadSpare;  // Collect's buffer between calls, empty
    std::uint64_t mNextId = 1;
    int mPassDepth = 0;
};

} // namespace engine
