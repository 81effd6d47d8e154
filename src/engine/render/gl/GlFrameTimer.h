#pragma once

#include <epoxy/gl.h>

#include <array>

namespace engine::gl {

// GPU time of whole frames from timer queries, read back without waiting: a ring of queries,
// each read once the driver reports its result available (a few frames later).
class GlFrameTimer {
public:
    // Desktop GL 3.3 has timer queries; GL ES needs EXT_disjoint_timer_query.
    void Init(bool gles);
    void Destroy();
    bool supported() const { return mSupported; }

    void BeginFrame();
    void EndFrame();
    // Milliseconds of the newest frame whose result arrived since the last call, or -1.
    double Poll();

private:
    static constexpr int kSlots = 4;
    bool mSupported = false;
    bool mGles = false;
    std::array<GLuint, kSlots> mQueries{};
    std::array<bool, kSlots> mPending{};
    int mNext = 0;       // slot of the next frame
    int mOldest = 0;     // oldest pending slot
    bool mActive = false;
};

} // namespace engine::gl
