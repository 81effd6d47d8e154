#pragma once

#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

// Immediate-mode drawing for the developer overlay, called from components' OnGUI. It draws
// only inside the overlay pass of a rendered frame of the developer configuration; anywhere
// else (headless runs, the shipped configuration) every call does nothing and no button is
// ever pressed. Rectangles are (x, y, width, height) in pixels from the top left.
class DevGui {
public:
    // True inside an overlay pass that draws.
    static bool IsDrawing();
    // A push button; true in the frame it is clicked.
    static bool Button(const glm::vec4& rect, std::string_view label);
    // A line of text in `color`; `fontSize` in pixels, 0 for the overlay's own size.
    static void Label(const glm::vec4& rect, std::string_view text, const glm::vec4& color = glm::vec4(1),
                      float fontSize = 0);
};

} // namespace engine
