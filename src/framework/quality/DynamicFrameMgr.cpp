/*
 * Picks a quality level from measured GPU time and applies it to shadows, target frame rate and
 * render buffer size. Each Update records one timing into a ring, then either applies the forced
 * level or lets ChooseLevel judge the mean. SwitchTo is the one place that touches engine
 * settings, and it acts only when the level changes. The current level feeds back into the next
 * choice, because the limits depend on it.
 */
#include "framework/quality/DynamicFrameMgr.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

namespace Tansy {

namespace {

DynamicFrameMgr::SceneCameraSource& SceneCamera() {
    // A function-local static is built on first use, so the source can be set before any manager
    // instance exists.
    static DynamicFrameMgr::SceneCameraSource source;
    return source;
}

} // namespace

void DynamicFrameMgr::SetSceneCameraSource(SceneCameraSource source) { SceneCamera() = std::move(source); }

void DynamicFrameMgr::Update() {
    // Disable stops measuring as well as switching: the frame counter and the mean freeze, and the
    // last applied level stays in force.
    if (mForceDynamicType == DynamicType::Disable) return;
    RecordTimings();
    // A forced level applies at once, without waiting for the start frame, and timings are still
    // recorded so the mean is current when forcing ends.
    if (mForceDynamicType != DynamicType::None) {
        SwitchTo(mForceDynamicType);
        return;
    }
    if (m_frameCount < mDynamicStartFrame) return;
    SwitchTo(ChooseLevel());
}

// The ring starts full of zeros and the sum is always divided by its full size, so after one 15 ms
// sample the mean is only 0.5. By frame 150 there have been 148 samples, enough to overwrite every
// slot. A frame with no timing available is recorded as 0 and pulls the mean down.
void DynamicFrameMgr::RecordTimings() {
    ++m_frameCount;
    if (m_frameCount <= 2) return;
    engine::FrameTimingManager::CaptureFrameTimings();
    std::uint32_t got = engine::FrameTimingManager::GetLatestTimings(kNumFrameTimings, frameTimings.data());
    m_gpuFrameTime = got > 0 ? frameTimings[0].gpuFrameTime : 0;
    mAllGpuTimes[static_cast<std::size_t>(mLastGpuIndex)] = m_gpuFrameTime;
    mLastGpuIndex = (mLastGpuIndex + 1) % kRingSize;
    mMeanGpuTimes = std::accumulate(mAllGpuTimes.begin(), mAllGpuTimes.end(), 0.0) / kRingSize;
}

// The limits widen around the current level so that small swings do not flip it. At a mean of 18,
// High stays High (limit 20), Normal stays Normal (High needs 10 or less), and Low moves up to
// Normal (18 is above 16 but within 20). At 35, Normal holds while High drops straight to Low.
DynamicType DynamicFrameMgr::ChooseLevel() const {
    double m = mMeanGpuTimes;
    // No timing at all (the driver cannot time the GPU) settles on Normal.
    if (m == 0) return DynamicType::Normal;
    struct Limits {
        double high, normal;
    };
    Limits limits{16, 33};
    switch (mDynamicType) {
    case DynamicType::High: limits = {20, 33}; break;
    case DynamicType::Normal: limits = {10, 40}; break;
    case DynamicType::Low: limits = {16, 20}; break;
    // With no level chosen yet, the starting limits of 16 and 33 apply.
    default: break;
    }
    if (m <= limits.high) return DynamicType::High;
    if (m <= limits.normal) return DynamicType::Normal;
    return DynamicType::Low;
}

void DynamicFrameMgr::SwitchTo(DynamicType type) {
    // Keeps the settings from being applied and logged on every frame, since Update calls this
    // each time.
    if (type == mDynamicType) return;
    mDynamicType = type;
    std::string mean = fmt::format("{}", mMeanGpuTimes);
    switch (type) {
    case DynamicType::High:
        engine::Log::Info("OnHigh mMeanGpuTimes:" + mean);
        engine::QualitySettings::SetShadows(engine::ShadowQuality::All);
        engine::Application::SetTargetFrameRate(60);
        engine::ScalableBufferManager::ResizeBuffers(1, 1);
        break;
    case DynamicType::Normal:
        engine::Log::Info("OnNormal mMeanGpuTimes:" + mean);
        engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
        engine::Application::SetTargetFrameRate(30);
        engine::ScalableBufferManager::ResizeBuffers(1, 1);
        break;
    case DynamicType::Low: {
        engine::Log::Info("OnLow mMeanGpuTimes:" + mean);
        engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
        engine::Application::SetTargetFrameRate(30);
        if (engine::Camera* camera = SceneCamera() ? SceneCamera()() : nullptr)
            camera->SetAllowDynamicResolution(true);
        int width = engine::Screen::width();
        // The scale brings the width down to 720 and applies to both axes, keeping the aspect
        // ratio: a width of 1440 gives 0.5. Widths of 720 or less keep full size.
        float scale = width <= 720 ? 1.0f : std::min(720.0f / static_cast<float>(width), 1.0f);
        engine::ScalableBufferManager::ResizeBuffers(scale, scale);
        break;
    }
    default: break;
    }
}

// Only the request changes here; the next Update acts on it. From Disable the step leads to None,
// and on returning to None the automatic choice starts from the level last forced.
void DynamicFrameMgr::IncForceDynamic() {
    switch (mForceDynamicType) {
    case DynamicType::None: mForceDynamicType = DynamicType::High; break;
    case DynamicType::High: mForceDynamicType = DynamicType::Normal; break;
    case DynamicType::Normal: mForceDynamicType = DynamicType::Low; break;
    default: mForceDynamicType = DynamicType::None; break;
    }
}

std::string DynamicFrameMgr::DebugTxt() const {
    return fmt::format(" Resolution:{}x{} GPU:{:.1f} Type:{} Force:{} wScale:{}-{}x{}", engine::Screen::width(),
                       engine::Screen::height(), mMeanGpuTimes, ToString(mDynamicType), ToString(mForceDynamicType),
                       engine::ScalableBufferManager::widthScaleFactor(), engine::Screen::width(),
                       engine::Screen::height());
}

} // namespace Tansy
