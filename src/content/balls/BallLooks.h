#pragma once

// How each ball looks: its colours, its size and the number printed on it.

#include <string>

#include <glm/vec4.hpp>

namespace content {

struct BallLook {
    glm::vec4 base{1};          // the ball's body, sRGB with alpha
    glm::vec4 accent{1};        // the band round it: white for Normal, silver-blue Rare, gold Legend
    glm::vec4 numberColour{0};  // the level number, black or white, whichever reads on `base`
    float radius = 0.25f;       // world units, the collider's and the mesh's
    std::string label;          // printed on the ball: the level number
};

// Ball types: 0 Normal, 1 Rare, 2 Legend. Levels 1..16; neighbouring levels differ in lightness
// and hue so they stay apart for red-green colour-blind players too. An out-of-range type or level
// logs an error and gets the nearest valid look.
BallLook LookOf(int heroType, int level);
// The special ball: gold and white, labelled "x2", a little larger than a level-8 ball.
BallLook SpecialLook();

} // namespace content
