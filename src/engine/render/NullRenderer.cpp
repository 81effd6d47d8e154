/*
 * A renderer that draws nothing: ReadPixels reports failure with zero size and an empty buffer.
 */
#include "engine/render/Renderer.h"

namespace engine {

void NullRenderer::Render(Scene&, int, int) {}

bool NullRenderer::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    width = height = 0;
    rgba.clear();
    return false;
}

} // namespace engine
