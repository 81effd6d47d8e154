#pragma once

namespace engine {

// Which shadows the renderer draws: none, hard only, or hard and soft as each light asks.
enum class ShadowQuality { Disable, HardOnly, All };

// Run-wide rendering quality, switched by the game's frame-rate manager.
class QualitySettings {
public:
    static ShadowQuality shadows() { return sShadows; }
    static void SetShadows(ShadowQuality quality) { sShadows = quality; }
    // Shadows are drawn for objects up to this many world units in front of the camera.
    static float shadowDistance() { return sShadowDistance; }
    static void SetShadowDistance(float distance) { sShadowDistance = distance > 1 ? distance : 1; }
    // Width and height of the shadow map in texels.
    static int shadowResolution() { return sShadowResolution; }
    static void SetShadowResolution(int texels);

    static void Reset();

private:
    static inline ShadowQuality sShadows = ShadowQuality::All;
    static inline float sShadowDistance = 80;
    static inline int sShadowResolution = 2048;
};

// Scale of the render buffers of cameras that allow dynamic resolution: they draw into a buffer
// of (scale × screen size) pixels, stretched to the screen.
class ScalableBufferManager {
public:
    static float widthScaleFactor() { return sWidthScale; }
    static float heightScaleFactor() { return sHeightScale; }
    // Factors are clamped to [0.1, 1].
    static void ResizeBuffers(float widthScale, float heightScale);

private:
    static inline float sWidthScale = 1;
    static inline float sHeightScale = 1;
};

} // namespace engine
