#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The one seeded generator of the game (xorshift128). Every draw goes through it, so a run
// with the same seed and the same inputs draws the same numbers.
class Random {
public:
    static void InitState(std::int32_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value();
    static glm::vec2 insideUnitCircle();
    static glm::vec3 onUnitSphere();

    struct State {
        std::uint32_t s0, s1, s2, s3;
    };
    static State GetState();
    static void SetState(const State& state);

private:
    static std::uint32_t Next();
};

} // namespace engine
