#pragma once

// One box of a static set of boxes (a track's floor or wall slab), in the set's local space.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct BoxPiece {
    glm::vec3 center{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 halfExtents{0.5f};
    // The face balls roll or slide on, as a unit local axis (+Y for a floor, ±X for a wall). Its
    // ends lie along local Z. An end is smooth when the neighbouring piece carries the surface on
    // with no convex corner (a flat or hollow joint, the outer wall of a bend): a sphere touching
    // the face's edge there is given the face's normal, as on one continuous surface, so it rolls
    // over the joint without a bump. At a convex corner (a crest, the inner wall of a bend) the
    // edge keeps its own normal.
    glm::vec3 face{0, 1, 0};
    bool smoothBack = true;   // the end at local −Z
    bool smoothFront = true;  // the end at local +Z
};

} // namespace engine
