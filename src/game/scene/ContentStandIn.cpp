/*
 * Generates tracks, ball looks and theme colours from formulas and small tables. A template name
 * is reduced to a level, the level sets the size of a flat ring, and the finished build is cached
 * under the full name, so later calls with that name get the same object. Ball looks take their
 * radius from BallRadius, which keeps the drawn size and the published physics size equal. The
 * background gradient is shaded from the clear colour of the same theme.
 */
#include "game/scene/ContentStandIn.h"

#include "engine/core/Log.h"
#include "engine/geometry/MeshBuilders.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include <glm/mat3x3.hpp>

namespace content {
namespace {

// Builds a right-handed basis with `forward` as +Z and world up as the hint, then converts it to a
// quaternion. `forward` must be neither zero nor vertical: the cross product with up would then be
// zero and normalising it gives NaN. The ring passes horizontal tangents only.
glm::quat LookRotation(const glm::vec3& forward) {
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::normalize(glm::cross(glm::vec3(0, 1, 0), z));
    glm::vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

// Reads the number after the last underscore: "A_7" gives 7 and "A_40" is clamped to 16. A name
// without an underscore gives 1, and so does a suffix that is not a number, since atoi returns 0
// and the clamp lifts it.
int LevelOf(std::string_view name) {
    auto underscore = name.rfind('_');
    if (underscore == std::string_view::npos) return 1;
    int level = std::atoi(std::string(name.substr(underscore + 1)).c_str());
    return std::clamp(level, 1, 16);
}

TrackBuild BuildRing(int level) {
    TrackBuild build;
    const float pi = std::numbers::pi_v<float>;
    // Level 1 gives a radius of 3.15 and level 16 gives 5.4.
    const float radius = 3.0f + 0.15f * static_cast<float>(level);
    std::vector<glm::vec3> points;
    for (int i = 0; i < 16; ++i) {
        float phi = 2 * pi * static_cast<float>(i) / 16;
        points.push_back({radius * std::cos(phi), 0, radius * std::sin(phi)});
    }
    engine::TrackProfile profile{1.3f, 0.45f, 0.12f, 1};
    // Both meshes come from the same points and profile, so the surface the balls roll on follows
    // the one that is drawn; only the two detail arguments differ.
    build.renderMesh = engine::BuildTrackFromControlPoints(points, true, 8, profile, engine::TrackDetail::Render);
    build.collisionMesh = engine::BuildTrackFromControlPoints(points, true, 2, profile, engine::TrackDetail::Collision);
    const float length = 2 * pi * radius;
    // About one box per unit of track. At level 1 the length is 19.79, which truncates to 19
    // boxes, spaced 1.04 units apart.
    const int boxes = static_cast<int>(length);
    for (int i = 0; i < boxes; ++i) {
        float phi = 2 * pi * static_cast<float>(i) / static_cast<float>(boxes);
        glm::vec3 c{radius * std::cos(phi), 0.3f, radius * std::sin(phi)};
        // The derivative of the position by phi, so it is the unit tangent towards growing phi.
        // Every box therefore faces the same way round the ring.
        glm::vec3 forward{-std::sin(phi), 0, std::cos(phi)};
        // The coin gates sit at the start and about half a turn later: boxes 0 and 9 of 19 at
        // level 1. The rest are pushers.
        bool coin = i == 0 || i == boxes / 2;
        build.checkpoints.push_back({coin ? CheckpointKind::Coin : CheckpointKind::Push, c, LookRotation(forward),
                                     coin ? glm::vec3(0.7f, 0.3f, 0.2f) : glm::vec3(0.7f, 0.3f, 0.25f)});
    }
    // A quarter turn in, roughly midway between the two coin gates, at (0, 0.35, radius).
    float entryPhi = 2 * pi * 0.25f;
    build.entry = {radius * std::cos(entryPhi), 0.35f, radius * std::sin(entryPhi)};
    build.report.length = length;
    build.report.tightestBendRadius = radius;
    return build;
}

} // namespace

// The returned reference stays valid as more names are loaded, because map nodes do not move on
// insertion. The transparent comparator lets a hit be found without building a string.
const TrackBuild& LoadTrack(std::string_view templateName) {
    static std::map<std::string, TrackBuild, std::less<>> cache;
    if (auto it = cache.find(templateName); it != cache.end()) return it->second;
    return cache.emplace(std::string(templateName), BuildRing(LevelOf(templateName))).first->second;
}

namespace physics {
// Grows linearly from 0.22 at level 1 to 0.40 at level 16; levels outside that range get the
// nearest end.
float BallRadius(int level) { return 0.22f + 0.012f * static_cast<float>(std::clamp(level, 1, 16) - 1); }
} // namespace physics

BallLook LookOf(int heroType, int level) {
    static const glm::vec4 kPalette[8] = {{0.90f, 0.60f, 0.00f, 1}, {0.34f, 0.71f, 0.91f, 1}, {0.00f, 0.62f, 0.45f, 1},
                                          {0.94f, 0.89f, 0.26f, 1}, {0.00f, 0.45f, 0.70f, 1}, {0.84f, 0.37f, 0.00f, 1},
                                          {0.80f, 0.47f, 0.65f, 1}, {0.95f, 0.95f, 0.95f, 1}};
    // Out-of-range input is logged and clamped, so the caller still gets a usable look and the
    // palette index below cannot go negative.
    if (level < 1 || level > 16 || heroType < 0 || heroType > 2) {
        engine::Log::Warning("LookOf: no look for type " + std::to_string(heroType) + " level " + std::to_string(level));
        level = std::clamp(level, 1, 16);
        heroType = std::clamp(heroType, 0, 2);
    }
    // Eight colours serve sixteen levels: level 9 has the colour of level 1, and the radius and
    // the number label tell them apart.
    glm::vec4 base = kPalette[(level - 1) % 8];
    glm::vec4 accent = heroType == 0 ? glm::vec4(0.2f, 0.2f, 0.2f, 1)
                       : heroType == 1 ? glm::vec4(0.75f, 0.75f, 0.8f, 1)
                                       : glm::vec4(1.0f, 0.84f, 0.2f, 1);
    return {base, accent, {0.05f, 0.05f, 0.05f, 1}, physics::BallRadius(level), std::to_string(level)};
}

BallLook SpecialLook() { return {{0.9f, 0.1f, 0.6f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 0.3f, "S"}; }

// Any type other than 'B' or 'C' gets the default theme.
FactoryTheme ThemeOf(char factoryType) {
    switch (factoryType) {
    case 'B': return {{0.55f, 0.62f, 0.75f, 1}, {0.30f, 0.40f, 0.60f, 1}, {0.9f, 0.5f, 0.2f, 1}, {0.15f, 0.2f, 0.3f, 1}};
    case 'C': return {{0.75f, 0.62f, 0.50f, 1}, {0.55f, 0.35f, 0.25f, 1}, {0.3f, 0.7f, 0.9f, 1}, {0.3f, 0.2f, 0.15f, 1}};
    default: return {{0.70f, 0.72f, 0.75f, 1}, {0.35f, 0.55f, 0.40f, 1}, {0.95f, 0.75f, 0.2f, 1}, {0.2f, 0.3f, 0.25f, 1}};
    }
}

std::vector<std::uint8_t> BackgroundPixels(char factoryType, int width, int height) {
    FactoryTheme theme = ThemeOf(factoryType);
    // Four bytes a pixel, row by row. The sizes are widened before multiplying so that the product
    // is not computed in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        // Runs from 0 in the first row to 1 in the last, which scales the colour from 0.6 to 1.2.
        // The max keeps a one-row image from dividing by zero.
        float t = static_cast<float>(y) / static_cast<float>(std::max(1, height - 1));
        glm::vec4 c = theme.clearColour * (0.6f + 0.6f * t);
        for (int x = 0; x < width; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            // Clamped before the cast, since a float outside the byte range has no defined
            // conversion. For 'B' red goes from 0.15 * 0.6 * 255 = 22 in the first row to 45 in
            // the last.
            pixels[i + 0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            pixels[i + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            pixels[i + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            // Written as a constant because the shading above scales alpha as well.
            pixels[i + 3] = 255;
        }
    }
    return pixels;
}

} // namespace content
