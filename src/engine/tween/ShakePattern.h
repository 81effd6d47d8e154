#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// The offsets a shake visits: `vibrato` swings per second, each pointing roughly away from the
// previous one (within `randomness` degrees of the opposite direction), scaled per axis by
// `strength` and, with `fadeOut`, shrinking linearly towards the end; the last offset is zero so
// the shaken object ends where it started.
//
// Shakes draw from their own generator, seeded by the tween system, so they never move the
// game's random sequence.
class ShakePattern {
public:
    // Refills the offsets (buffers reused). `rngState` is advanced by the draws.
    void Build(float duration, const glm::vec3& strength, int vibrato, float randomness, bool fadeOut,
               bool snapping, std::uint64_t& rngState);
    // The offset at `fraction` of the shake: linear between the swing points, from zero.
    glm::vec3 Evaluate(float fraction) const;
    const std::vector<glm::vec3>& Offsets() const { return mOffsets; }

private:
    std::vector<glm::vec3> mOffsets;  // swing points after the start (the start is zero)
    bool mSnapping = false;
};

// splitmix64: a small generator with a 64-bit state; [0, 1).
float NextUnitFloat(std::uint64_t& state);

} // namespace engine
