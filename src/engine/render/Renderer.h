#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Scene;

// What the last rendered frame cost.
struct RenderStats {
    int cameras = 0;         // cameras drawn, render-texture cameras included
    int drawCalls = 0;       // GL draw calls, shadow map and interface included
    int batches = 0;         // instanced batches of scene meshes
    int objects = 0;         // mesh renderers drawn (summed over cameras)
    int shadowCasters = 0;   // renderers drawn into the shadow map
    int particles = 0;       // particles drawn
    std::int64_t triangles = 0;
};

// Draws a scene. The GL backend draws cameras by depth, then the screen passes; the null
// backend draws nothing. Implementations live in the engine; game code reads the stats only.
class Renderer {
public:
    virtual ~Renderer() = default;

    // One frame into the current target of `width` × `height` pixels.
    virtual void Render(Scene& scene, int width, int height) = 0;
    // The pixels of the last frame, RGBA, top row first; false when there are none.
    virtual bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) = 0;
    // e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"; "null" for the null backend.
    virtual std::string DeviceName() const = 0;
    // Waits until the GPU has finished what was submitted (measurements only; frames never wait).
    virtual void Finish() {}

    const RenderStats& stats() const { return mStats; }
    // The stats of whichever renderer drew last (zeros until one has).
    static const RenderStats& LastFrameStats() { return sLastStats; }

protected:
    void PublishStats() { sLastStats = mStats; }
    RenderStats mStats;

private:
    static inline RenderStats sLastStats{};
};

// Draws nothing and costs nothing: the renderer of headless runs.
class NullRenderer : public Renderer {
public:
    void Render(Scene& scene, int width, int height) override;
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override;
    std::string DeviceName() const override { return "null"; }
};

} // namespace engine
