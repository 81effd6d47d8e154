#pragma once

// The colours and background picture of each factory type.

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace content {

// sRGB colours with alpha, 0..1.
struct FactoryTheme {
    glm::vec4 floor{0};        // the track's floor
    glm::vec4 wall{0};         // the track's walls
    glm::vec4 accent{0};       // checkpoints, the born point, highlights
    glm::vec4 clearColour{0};  // what the camera clears to behind the background
    glm::vec4 skyTop{0};       // the background picture's gradient, top to bottom
    glm::vec4 skyBottom{0};
};

// Factory types 'A', 'B', 'C'; anything else logs an error and gets type A's theme.
FactoryTheme ThemeOf(char factoryType);

// The background picture of a factory type: `width` × `height` RGBA8 pixels, rows from the top,
// drawn procedurally (a gradient and the type's pattern), the same for the same arguments.
// Sizes below 1 give an empty picture.
std::vector<std::uint8_t> BackgroundPixels(char factoryType, int width, int height);

} // namespace content
