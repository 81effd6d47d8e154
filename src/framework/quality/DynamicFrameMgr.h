#pragma once

#include "framework/singleton/SXSingletonBehaviour.h"
#include "framework/util/EnumNames.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/FrameTimingManager.h"

namespace engine {
class Camera;
}

namespace Tansy {

enum class DynamicType { None = 0, High = 1, Normal = 2, Low = 3, Disable = 4 };
constexpr auto EnumNamesOf(DynamicType) {
    return MakeEnumNames<DynamicType>({{DynamicType::None, "None"},
                                       {DynamicType::High, "High"},
                                       {DynamicType::Normal, "Normal"},
                                       {DynamicType::Low, "Low"},
                                       {DynamicType::Disable, "Disable"}});
}

// Watches the GPU time per frame (a 30-frame mean) and moves the game between three quality
// levels: High (60 fps, shadows), Normal (30 fps, no shadows) and Low (30 fps, no shadows,
// render buffers at most 720 pixels wide). Levels change with hysteresis, from frame 150 on.
class DynamicFrameMgr : public SXSingletonBehaviour<DynamicFrameMgr> {
public:
    // The scene camera that Low lets render at a dynamic resolution, or null while there is
    // none. The frame-rate manager sits below the scene, so the launcher hands it this source;
    // without one, Low leaves every camera as it is.
    using SceneCameraSource = std::function<engine::Camera*()>;
    static void SetSceneCameraSource(SceneCameraSource source);

    // Cycles the forced level None → High → Normal → Low → None.
    void IncForceDynamic();
    std::string DebugTxt() const;

    DynamicType mDynamicType = DynamicType::None;
    DynamicType mForceDynamicType = DynamicType::None;
    double mMeanGpuTimes = 0;
    std::uint32_t m_frameCount = 0;

    static constexpr int kNumFrameTimings = 2;
    static constexpr int kRingSize = 30;
    static constexpr std::uint32_t mDynamicStartFrame = 150;

protected:
    void InitSingleton() override {}
    void Update() override;

private:
    void RecordTimings();
    DynamicType ChooseLevel() const;
    void SwitchTo(DynamicType type);

    std::array<engine::FrameTiming, 3> frameTimings{};
    double m_gpuFrameTime = 0;
    std::array<double, kRingSize> mAllGpuTimes{};
    int mLastGpuIndex = 0;
};

} // namespace Tansy
