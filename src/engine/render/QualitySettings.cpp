/*
 * Clamps shadow-map resolution and buffer scales on the way in, so a request for 100 texels stores
 * 256, and resets both classes to their starting values.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

void QualitySettings::SetShadowResolution(int texels) { sShadowResolution = std::clamp(texels, 256, 4096); }

void QualitySettings::Reset() {
    sShadows = ShadowQuality::All;
    sShadowDistance = 80;
    sShadowResolution = 2048;
    ScalableBufferManager::ResizeBuffers(1, 1);
}

void ScalableBufferManager::ResizeBuffers(float widthScale, float heightScale) {
    sWidthScale = std::clamp(widthScale, 0.1f, 1.0f);
    sHeightScale = std::clamp(heightScale, 0.1f, 1.0f);
}

} // namespace engine
