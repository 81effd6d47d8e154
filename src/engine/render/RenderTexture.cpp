/*
 * Maps any depth request to 0, 16 or 24 bits, so 8 gives 16 and 32 gives 24, and bumps the content
 * version only when the clamped size differs.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format, std::string name)
    : Texture(width, height, format, std::move(name)), mDepthBits(depthBits <= 0 ? 0 : depthBits <= 16 ? 16 : 24) {}

void RenderTexture::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == this->width() && height == this->height()) return;
    Resize(width, height);
    MarkChanged();
}

} // namespace engine
