#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The timed phases of a frame, in the order Runtime::Step runs them.
enum class FramePhase {
    Events,      // script input, platform events, focus and pause notifications
    Interface,   // pointer events routed to the interface's controls
    FixedSteps,  // physics steps and their trigger notifications
    Update,      // Start, then Update
    Routines,    // routines waiting for the next frame or for time
    Tweens,
    Animation,   // legacy animations and animators
    LateUpdate,
    Render,      // scene cameras, interface, overlay (headless: the overlay pass only)
    EndOfFrame,  // end-of-frame routines, input moved on, deferred destroys
};
inline constexpr std::size_t kFramePhaseCount = static_cast<std::size_t>(FramePhase::EndOfFrame) + 1;

// The name a phase has in the state dump ("fixedSteps").
std::string_view FramePhaseName(FramePhase phase);

// Milliseconds of wall time per phase: the last frame's, and the mean and maximum over every
// frame of the run. Fixed-size, so recording a frame allocates nothing.
class FrameProfile {
public:
    double Last(FramePhase phase) const { return mLast[Index(phase)]; }
    double Mean(FramePhase phase) const;
    double Max(FramePhase phase) const { return mMax[Index(phase)]; }
    // The whole frame, phases and what lies between them.
    double LastFrame() const { return mLastFrame; }
    double MeanFrame() const;
    double MaxFrame() const { return mMaxFrame; }
    std::int64_t frames() const { return mFrames; }
    // Physics steps of the last frame.
    int fixedStepCount = 0;

    void Record(FramePhase phase, double ms);
    void RecordFrame(double ms);

    // {"frames": N, "frame": {"meanMs", "maxMs"}, "phases": {"events": {"meanMs", "maxMs"}, ...}}.
    nlohmann::json ToJson() const;

private:
    static std::size_t Index(FramePhase phase) { return static_cast<std::size_t>(phase); }

    std::array<double, kFramePhaseCount> mLast{};
    std::array<double, kFramePhaseCount> mSum{};
    std::array<double, kFramePhaseCount> mMax{};
    double mLastFrame = 0;
    double mSumFrame = 0;
    double mMaxFrame = 0;
    std::int64_t mFrames = 0;
};

// Times one frame into a profile: Begin(phase) closes the phase before it and opens the next,
// End() closes the last phase and the frame.
class FrameTimer {
public:
    explicit FrameTimer(FrameProfile& profile);
    void Begin(FramePhase phase);
    void End();

private:
    using Clock = std::chrono::steady_clock;

    void ClosePhase(Clock::time_point now);

    FrameProfile& mProfile;
    Clock::time_point mFrameStart;
    Clock::time_point mPhaseStart;
    FramePhase mPhase = FramePhase::Events;
    bool mInPhase = false;
};

} // namespace engine
