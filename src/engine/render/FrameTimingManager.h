#pragma once

#include <cstdint>

namespace engine {

// Time one frame took, in milliseconds. gpuFrameTime is 0 where the GPU cannot be timed.
struct FrameTiming {
    double cpuFrameTime = 0;
    double gpuFrameTime = 0;
};

// The renderer's record of recent frame times. The GPU time of a frame is known a few frames
// later (timer queries are read without waiting), so the latest record is slightly behind.
class FrameTimingManager {
public:
    // Takes a snapshot of the records for GetLatestTimings.
    static void CaptureFrameTimings();
    // Copies up to `count` records of the last snapshot into `out`, newest first; returns how
    // many it copied (0 when nothing has been rendered, as in headless runs).
    static std::uint32_t GetLatestTimings(std::uint32_t count, FrameTiming* out);

    // The renderer adds one record per frame.
    static void Record(const FrameTiming& timing);
    static void Reset();

    static constexpr std::uint32_t kCapacity = 8;
};

} // namespace engine
