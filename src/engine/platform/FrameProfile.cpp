/*
 * Measures where frame time goes. A timer made at the start of a frame turns steady-clock readings
 * into milliseconds and adds them to a profile that outlives it, which keeps sums and maxima for
 * the state dump. Begin must be called for each phase in turn and End once, since only End counts
 * the frame that the means divide by.
 */
#include "engine/platform/FrameProfile.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

std::string_view FramePhaseName(FramePhase phase) {
    switch (phase) {
    case FramePhase::Events: return "events";
    case FramePhase::Interface: return "interface";
    case FramePhase::FixedSteps: return "fixedSteps";
    case FramePhase::Update: return "update";
    case FramePhase::Routines: return "routines";
    case FramePhase::Tweens: return "tweens";
    case FramePhase::Animation: return "animation";
    case FramePhase::LateUpdate: return "lateUpdate";
    case FramePhase::Render: return "render";
    case FramePhase::EndOfFrame: return "endOfFrame";
    }
    return "unknown";
}

// The divisor is finished frames, not recordings: 4 ms and 8 ms over two frames give 6. Before the
// first finished frame the result is 0.
double FrameProfile::Mean(FramePhase phase) const {
    return mFrames > 0 ? mSum[Index(phase)] / static_cast<double>(mFrames) : 0.0;
}

double FrameProfile::MeanFrame() const { return mFrames > 0 ? mSumFrame / static_cast<double>(mFrames) : 0.0; }

void FrameProfile::Record(FramePhase phase, double ms) {
    const std::size_t i = Index(phase);
    mLast[i] = ms;
    mSum[i] += ms;
    mMax[i] = std::max(mMax[i], ms);
}

void FrameProfile::RecordFrame(double ms) {
    mLastFrame = ms;
    mSumFrame += ms;
    mMaxFrame = std::max(mMaxFrame, ms);
    ++mFrames;
}

nlohmann::json FrameProfile::ToJson() const {
    nlohmann::json phases = nlohmann::json::object();
    for (std::size_t i = 0; i < kFramePhaseCount; ++i) {
        const auto phase = static_cast<FramePhase>(i);
        phases[std::string(FramePhaseName(phase))] = {{"meanMs", Mean(phase)}, {"maxMs", Max(phase)}};
    }
    return {{"frames", mFrames}, {"frame", {{"meanMs", MeanFrame()}, {"maxMs", MaxFrame()}}}, {"phases", phases}};
}

FrameTimer::FrameTimer(FrameProfile& profile) : mProfile(profile), mFrameStart(Clock::now()) {}

void FrameTimer::Begin(FramePhase phase) {
    // One reading both ends the old phase and starts the new one, so no time is lost between them.
    const Clock::time_point now = Clock::now();
    ClosePhase(now);
    mPhase = phase;
    mPhaseStart = now;
    mInPhase = true;
}

void FrameTimer::End() {
    const Clock::time_point now = Clock::now();
    ClosePhase(now);
    // Counted from construction, so work done before the first Begin is in the frame but in no
    // phase.
    mProfile.RecordFrame(Ms(now - mFrameStart));
}

void FrameTimer::ClosePhase(Clock::time_point now) {
    // The first Begin of a frame has no open phase to record.
    if (!mInPhase) return;
    mProfile.Record(mPhase, Ms(now - mPhaseStart));
    mInPhase = false;
}

} // namespace engine
