#pragma once

#include <cstdint>

namespace engine {

class Runtime;

// The frame's clocks, in seconds. Constant within a frame; the runtime advances them once
// per frame before anything else runs.
class Time {
public:
    static float time() { return sTime; }                  // game time, scaled
    static float deltaTime() { return sDeltaTime; }        // this frame's scaled step
    static float unscaledTime() { return sUnscaledTime; }
    static float unscaledDeltaTime() { return sUnscaledDeltaTime; }
    static float timeScale() { return sTimeScale; }
    static void SetTimeScale(float scale) { sTimeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static std::int64_t frameCount() { return sFrameCount; }
    // Game time as a double: stays exact over long headless runs where a float would drift.
    static double timeAsDouble() { return sTimeDouble; }
    static double unscaledTimeAsDouble() { return sUnscaledTimeDouble; }

    static constexpr float kFixedDeltaTime = 0.02f;

    // Starts every clock at zero again (a new runtime, or a test's SetUp).
    static void Reset();
    // Moves the clocks on by one frame of `unscaledDelta` real seconds.
    static void BeginFrame(double unscaledDelta);

private:
    static inline double sTimeDouble = 0;
    static inline double sUnscaledTimeDouble = 0;
    static inline float sTime = 0;
    static inline float sDeltaTime = 0;
    static inline float sUnscaledTime = 0;
    static inline float sUnscaledDeltaTime = 0;
    static inline float sTimeScale = 1;
    static inline std::int64_t sFrameCount = 0;
};

} // namespace engine
