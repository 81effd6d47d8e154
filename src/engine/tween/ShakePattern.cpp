/*
 * Precomputes the swing points of a shake and interpolates between them. Build draws random
 * directions, advancing the caller's generator state, and stores one offset per swing; Evaluate
 * only reads them, so it can be called for fractions in any order. Until Build has run, the offset
 * is zero.
 */
#include "engine/tween/ShakePattern.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The state itself only advances by a fixed step; the mixing is done on a copy, so equal states
// give equal sequences.
float NextUnitFloat(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // A float holds 24 significant bits, so the top 24 bits convert exactly and the largest
    // result, 16777215 / 16777216, stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

namespace {

glm::vec3 RandomDirection(std::uint64_t& rng) {
    // Uniform on the sphere: uniform height and uniform angle round the vertical.
    float z = NextUnitFloat(rng) * 2 - 1;
    float angle = NextUnitFloat(rng) * 6.2831853f;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// `direction` turned by up to `maxDegrees` about a random axis across it.
glm::vec3 Perturb(const glm::vec3& direction, float maxDegrees, std::uint64_t& rng) {
    // Nearly parallel vectors have a cross product too short to normalise, so the direction is
    // then returned unturned and the angle draw is skipped.
    glm::vec3 axis = glm::cross(direction, RandomDirection(rng));
    if (glm::dot(axis, axis) < 1e-8f) return direction;
    float degrees = (NextUnitFloat(rng) * 2 - 1) * maxDegrees;
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * direction;
}

} // namespace

void ShakePattern::Build(float duration, const glm::vec3& strength, int vibrato, float randomness, bool fadeOut,
                         bool snapping, std::uint64_t& rngState) {
    mSnapping = snapping;
    // A vibrato of 10 over 0.5 seconds makes 5 swings. The minimum of 2 leaves one real offset
    // before the closing zero and keeps the fade's divisor `swings - 1` above zero.
    int swings = std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(0, vibrato)) * std::max(0.0f, duration))));
    mOffsets.clear();
    glm::vec3 direction = RandomDirection(rngState);
    for (int i = 0; i < swings - 1; ++i) {
        if (i > 0) direction = Perturb(-direction, std::clamp(randomness, 0.0f, 180.0f), rngState);
        // With 5 swings the factors are 1, 0.75, 0.5 and 0.25, followed by the zero offset added
        // after the loop.
        float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(swings - 1) : 1;
        glm::vec3 offset = direction * strength * fade;
        if (snapping) offset = glm::round(offset);
        mOffsets.push_back(offset);
    }
    mOffsets.push_back(glm::vec3(0));
}

glm::vec3 ShakePattern::Evaluate(float fraction) const {
    if (mOffsets.empty()) return glm::vec3(0);
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    float scaled = fraction * static_cast<float>(mOffsets.size());
    // With 5 offsets, fraction 0.5 scales to 2.5, halfway from offset 1 to offset 2. Fraction 1
    // scales to 5, which the cap turns into index 4 with `within` 1, the final zero.
    int index = std::min(static_cast<int>(scaled), static_cast<int>(mOffsets.size()) - 1);
    float within = scaled - static_cast<float>(index);
    glm::vec3 from = index == 0 ? glm::vec3(0) : mOffsets[index - 1];
    glm::vec3 offset = from + (mOffsets[index] - from) * std::min(within, 1.0f);
    // Points between two whole offsets are not whole themselves, so the result is rounded again.
    return mSnapping ? glm::round(offset) : offset;
}

} // namespace engine
