#include "content/balls/BallLooks.h"

#include "content/physics/TrackPhysics.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fmt/format.h>

namespace content {
namespace {

glm::vec4 Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

// Level colours, level 1 first: lightness alternates light / dark from one level to the next and
// the hue turns by 67.5° each level, so two neighbours never differ by red against green alone.
constexpr std::array<std::uint32_t, 16> kLevelColours = {
    0xffa0c2, 0x8d571b, 0x98cf84, 0x00757e, 0x81c5ff, 0x974680, 0xffa988, 0x5b6917,
    0x3bd7bf, 0x006fa7, 0xe0aefc, 0xa64249, 0xdcbe6c, 0x007345, 0x00d4fb, 0x535da8,
};

constexpr std::array<std::uint32_t, 3> kTypeAccents = {0xffffff, 0xa8c8e8, 0xffc83c};

// Black on light colours, white on dark (relative luminance of the sRGB colour, roughly).
glm::vec4 NumberColourOn(const glm::vec4& c) {
    float luminance = 0.2126f * c.r * c.r + 0.7152f * c.g * c.g + 0.0722f * c.b * c.b;
    return luminance > 0.18f ? glm::vec4(0.05f, 0.05f, 0.05f, 1) : glm::vec4(1, 1, 1, 1);
}

} // namespace

BallLook LookOf(int heroType, int level) {
    if (heroType < 0 || heroType > 2 || level < 1 || level > 16) {
        engine::Log::Error(fmt::format("no ball look for type {} level {}", heroType, level));
        heroType = std::clamp(heroType, 0, 2);
        level = std::clamp(level, 1, 16);
    }
    BallLook look;
    look.base = Hex(kLevelColours[static_cast<std::size_t>(level - 1)]);
    look.accent = Hex(kTypeAccents[static_cast<std::size_t>(heroType)]);
    look.numberColour = NumberColourOn(look.base);
    look.radius = BallRadius(level);
    look.label = std::to_string(level);
    return look;
}

BallLook SpecialLook() {
    BallLook look;
    look.base = Hex(0xffd23c);
    look.accent = Hex(0xffffff);
    look.numberColour = NumberColourOn(look.base);
    look.radius = kSpecialBallRadius;
    look.label = "x2";
    return look;
}

} // namespace content
