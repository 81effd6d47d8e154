/*
 * Draws random numbers from one global four-word state by xorshift steps. The other draws get
 * their bits from Next, so a sequence depends only on the starting state and the order of calls;
 * adding or swapping a draw changes what follows.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Until InitState or SetState is called, each run draws the same sequence.
Random::State gState{0x1a2b3c4d, 0x5e6f7a8b, 0x9c0d1e2f, 0x31415926};

// 23 random bits spread over [0, 1], both ends reachable.
float UnitInclusive(std::uint32_t bits) {
    constexpr std::uint32_t kMask = (1u << 23) - 1;
    return static_cast<float>(bits & kMask) / static_cast<float>(kMask);
}

} // namespace

void Random::InitState(std::int32_t seed) {
    // The usual Mersenne-Twister style spreading of one seed over four words.
    std::uint32_t s = static_cast<std::uint32_t>(seed);
    // Seed 0 starts the words 0, 1: the + 1 keeps the state from being all zeros, from which Next
    // would return 0 forever.
    gState.s0 = s;
    gState.s1 = gState.s0 * 1812433253u + 1u;
    gState.s2 = gState.s1 * 1812433253u + 1u;
    gState.s3 = gState.s2 * 1812433253u + 1u;
}

std::uint32_t Random::Next() {
    std::uint32_t t = gState.s0 ^ (gState.s0 << 11);
    gState.s0 = gState.s1;
    gState.s1 = gState.s2;
    gState.s2 = gState.s3;
    gState.s3 = gState.s3 ^ (gState.s3 >> 19) ^ t ^ (t >> 8);
    return gState.s3;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw, leaving the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Worked in 64 bits, as the span can exceed int. Range(-2, 3) has span 5, so remainders 0 to 4
    // give -2 to 2.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Next() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = UnitInclusive(Next());
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::value() { return UnitInclusive(Next()); }

glm::vec2 Random::insideUnitCircle() {
    float angle = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The root spreads points evenly by area: a value of 0.25 gives radius 0.5, and that inner
    // disc holds a quarter of the area.
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::vec3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // Radius of the circle at height z: 0.6 gives 0.8. The clamp keeps a negative rounding result
    // away from sqrt.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Random::State Random::GetState() { return gState; }
void Random::SetState(const State& state) { gState = state; }

} // namespace engine
