#include "engine/render/gl/GlFrameTimer.h"

#include <cstdint>

namespace engine::gl {

void GlFrameTimer::Init(bool gles) {
    mGles = gles;
    mSupported = gles ? epoxy_has_gl_extension("GL_EXT_disjoint_timer_query")
                      : (epoxy_gl_version() >= 33 || epoxy_has_gl_extension("GL_ARB_timer_query"));
    if (!mSupported) return;
    glGenQueries(kSlots, mQueries.data());
    // A driver that accepts the extension name but not the query reports an error here.
    glBeginQuery(GL_TIME_ELAPSED, mQueries[0]);
    glEndQuery(GL_TIME_ELAPSED);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteQueries(kSlots, mQueries.data());
        mQueries = {};
        mSupported = false;
        return;
    }
    mPending[0] = true;
    mNext = 1;
    mOldest = 0;
}

void GlFrameTimer::Destroy() {
    if (mSupported) glDeleteQueries(kSlots, mQueries.data());
    mQueries = {};
    mPending = {};
    mSupported = false;
}

void GlFrameTimer::BeginFrame() {
    if (!mSupported || mPending[static_cast<std::size_t>(mNext)]) return;  // the GPU is too far behind: skip
    glBeginQuery(GL_TIME_ELAPSED, mQueries[static_cast<std::size_t>(mNext)]);
    mActive = true;
}

void GlFrameTimer::EndFrame() {
    if (!mActive) return;
    glEndQuery(GL_TIME_ELAPSED);
    mActive = false;
    mPending[static_cast<std::size_t>(mNext)] = true;
    mNext = (mNext + 1) % kSlots;
}

double GlFrameTimer::Poll() {
    if (!mSupported) return -1;
    // A disjoint event (power change, context loss) spoils the results in flight.
    GLint disjoint = 0;
    if (mGles) glGetIntegerv(GL_GPU_DISJOINT_EXT, &disjoint);
    double newest = -1;
    // Slots are filled in turn, so the pending ones run from mOldest up to mNext.
    for (int n = 0; n < kSlots; ++n) {
        auto slot = static_cast<std::size_t>(mOldest);
        if (!mPending[slot]) break;
        GLuint available = 0;
        glGetQueryObjectuiv(mQueries[slot], GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available) break;
        GLuint64 nanoseconds = 0;
        if (mGles) glGetQueryObjectui64vEXT(mQueries[slot], GL_QUERY_RESULT, &nanoseconds);
        else glGetQueryObjectui64v(mQueries[slot], GL_QUERY_RESULT, &nanoseconds);
        mPending[slot] = false;
        mOldest = (mOldest + 1) % kSlots;
        if (!disjoint) newest = static_cast<double>(nanoseconds) / 1e6;
    }
    return newest;
}

} // namespace engine::gl
