/*
 * Sums both clocks in double and narrows them to float once a frame, so float rounding never feeds
 * back into the totals; a scale of 0 stops only game time.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    sTimeDouble = sUnscaledTimeDouble = 0;
    sTime = sDeltaTime = sUnscaledTime = sUnscaledDeltaTime = 0;
    sTimeScale = 1;
    sFrameCount = 0;
}

void Time::BeginFrame(double unscaledDelta) {
    double scaled = unscaledDelta * sTimeScale;
    sUnscaledTimeDouble += unscaledDelta;
    sTimeDouble += scaled;
    sUnscaledDeltaTime = static_cast<float>(unscaledDelta);
    sDeltaTime = static_cast<float>(scaled);
    sUnscaledTime = static_cast<float>(sUnscaledTimeDouble);
    sTime = static_cast<float>(sTimeDouble);
    ++sFrameCount;
}

} // namespace engine
