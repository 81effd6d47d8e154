#pragma once

#include "engine/core/Component.h"
#include "ui/WindowType.h"

#include <glm/vec3.hpp>

namespace SXArt {

// The authored side of a window, on its template's root: layer, animations, group and whether
// it keeps the player from steering the scene camera while open.
class WindowInfo : public engine::Component {
public:
    // While this window is open the player cannot control the scene camera.
    bool mBlockCtrl = true;
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    // Seconds of either animation, in unscaled time.
    float animTime = 0.3f;
    // Local positions before opening / after closing and while open (Position animations).
    glm::vec3 defaultPos{0};
    glm::vec3 openPos{0};
    // Opening a window closes the open windows of its group; 0 is no group.
    int group = 0;
};

} // namespace SXArt
