#pragma once

// The collision shape of a track as convex pieces: per coarse segment of the centre line a floor
// slab and a wall slab on each side, oriented boxes in the layout's space.

#include "engine/physics/BoxPiece.h"

#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace content {

struct TrackPieces {
    std::vector<engine::BoxPiece> pieces;
    // Wall slabs on the inside of a bend too tight to leave any length between its two corners.
    int dropped = 0;
};

// Slabs along a closed coarse centre line (the floor's top surface, at least 3 points) with the
// floor width, wall height above the floor and slab thickness. The joints leave no edge or corner
// in the channel: where two faces meet at a convex angle (a crest, the inner wall of a bend) both
// slabs end exactly at the corner; elsewhere (hollows, the outer wall of a bend, the floor of a
// bend) they overlap behind the other slab's face, so no gap opens either.
TrackPieces BuildTrackPieces(std::span<const glm::vec3> centreLine, float floorWidth, float wallHeight,
                             float thickness);

} // namespace content
