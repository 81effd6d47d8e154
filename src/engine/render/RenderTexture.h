#pragma once

#include "engine/render/Texture.h"

namespace engine {

// A texture a camera draws into (Camera::SetTargetTexture) and materials then sample. The GPU
// surface is made by the backend when first used and again after a size change.
class RenderTexture : public Texture {
public:
    // depthBits: 0 (no depth buffer), 16 or 24.
    RenderTexture(int width, int height, int depthBits = 24, TextureFormat format = TextureFormat::RGBA32,
                  std::string name = {});

    int depth() const { return mDepthBits; }
    // Only single-sample surfaces are offered; kept for callers that state it.
    int antiAliasing() const { return 1; }
    bool isRenderTexture() const override { return true; }

    // Changes the size; the next frame makes a new surface.
    void SetSize(int width, int height);
    // Frees the GPU surface now; it is made again when next drawn into.
    void Release() { MarkChanged(); }

private:
    int mDepthBits;
};

} // namespace engine
