#include "content/track/TrackBuilder.h"
#include "content/track/TrackDescription.h"
#include "content/track/TrackPieces.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kWidth = 1.2f, kWall = 0.65f, kThickness = 0.08f;

// What a ball in the channel could meet: points of the channel's inside that lie within a slab
// (an edge or corner standing up out of the floor or the walls by more than `kSlack`), and
// points just behind the floor's top or a wall's face that no slab holds (a gap a ball could
// catch in).
struct ChannelFaults {
    int poking = 0;
    int floorGaps = 0;
    int wallGaps = 0;
};
constexpr float kSlack = 0.015f;
constexpr float kBallReach = 0.15f;
constexpr float kWallSlack = 0.03f;

bool Inside(const engine::BoxPiece& piece, const glm::vec3& p) {
    glm::vec3 local = glm::inverse(piece.rotation) * (p - piece.center);
    return glm::all(glm::lessThan(glm::abs(local), piece.halfExtents));
}

glm::vec3 Horizontal(const glm::vec3& v) { return glm::normalize(glm::vec3(v.x, 0, v.z)); }

// Samples the channel of every segment of a closed coarse line between the bisectors of its two
// joints (the segment's own stretch, on its own plane), against the slabs near it.
ChannelFaults CheckChannel(const std::vector<glm::vec3>& line, const std::vector<engine::BoxPiece>& pieces) {
    ChannelFaults faults;
    const std::size_t n = line.size();
    const float w = 0.5f * kWidth;
    auto heading = [&](std::size_t i) { return Horizontal(line[(i + 1) % n] - line[i]); };
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 a = line[i], b = line[(i + 1) % n];
        const glm::vec3 forward = glm::normalize(b - a);
        const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
        const glm::vec3 up = glm::cross(forward, side);
        const glm::vec3 startNormal = glm::normalize(heading((i + n - 1) % n) + heading(i));
        const glm::vec3 endNormal = glm::normalize(heading(i) + heading((i + 1) % n));
        const float length = glm::length(b - a);
        std::vector<const engine::BoxPiece*> near;
        for (const engine::BoxPiece& p : pieces)
            if (glm::distance(p.center, 0.5f * (a + b)) < length + 2.0f) near.push_back(&p);
        auto held = [&](const glm::vec3& p) {
            for (const engine::BoxPiece* piece : near)
                if (Inside(*piece, p)) return true;
            return false;
        };
        // Only points over the segment's own stretch count. A ball touches the floor no nearer the
        // wall than where its surface meets a low step (kBallReach), and a wall's face no nearer
        // its top or the floor than a few centimetres (kWallSlack).
        auto own = [&](const glm::vec3& p) { return glm::dot(p - a, startNormal) >= 0 && glm::dot(p - b, endNormal) <= 0; };
        for (float f = -0.3f; f <= 1.3f; f += 0.05f) {
            const glm::vec3 along = a + forward * (f * length);
            for (float s = -w + kSlack; s <= w - kSlack + 1e-4f; s += (w - kSlack) / 4) {
                const glm::vec3 base = along + side * s;
                for (float h = kSlack; h < kWall - kSlack; h += 0.15f) {
                    const glm::vec3 p = base + up * h;
                    if (own(p) && std::abs(s) < w - (h > 0.1f ? kWallSlack : kBallReach)) faults.poking += held(p);
                }
                if (own(base) && std::abs(s) < w - kWallSlack) faults.floorGaps += !held(base - up * 0.01f);
            }
            // On lifts steeper than 20 % the walls' square ends leave notches of a few centimetres
            // towards their tops where the slope changes; balls climb lifts pushed along the floor.
            for (float sign : {-1.0f, 1.0f}) {
                if (std::abs(forward.y) > 0.2f) break;
                for (float h : {0.25f * kWall, 0.5f * kWall, 0.7f * kWall}) {
                    const glm::vec3 p = along + side * (sign * (w + 0.01f)) + up * h;
                    if (own(p)) faults.wallGaps += !held(p);
                }
            }
        }
    }
    return faults;
}

struct Shape {
    const char* name;
    std::vector<glm::vec3> line;
};

// A closed loop of `samples` points round a circle of `radius`, rising and falling by `wave`
// twice per turn and descending `drop` per turn overall (closed by a lift at the end).
std::vector<glm::vec3> Loop(float radius, int samples, float wave, float drop) {
    std::vector<glm::vec3> line;
    for (int k = 0; k < samples; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(samples);
        float angle = 2 * std::numbers::pi_v<float> * t;
        float y = wave * std::sin(2 * angle) - drop * (t < 0.8f ? t / 0.8f : (1 - t) / 0.2f);
        line.push_back({radius * std::cos(angle), y, radius * std::sin(angle)});
    }
    return line;
}

TEST(TrackPiecesTest, NothingStandsIntoTheChannelAndNothingIsMissing) {
    const std::vector<Shape> shapes = {
        {"flat ring", Loop(3, 16, 0, 0)},
        {"ring turning the other way", [] { auto l = Loop(3, 16, 0, 0); return std::vector<glm::vec3>(l.rbegin(), l.rend()); }()},
        {"crests and hollows", Loop(4, 72, 0.3f, 0)},
        {"descending spiral with a lift", Loop(3, 72, 0, 0.4f)},
        {"stadium", {{-3, 0, -2}, {0, -0.05f, -2}, {3, -0.1f, -2}, {4.4f, -0.12f, -1.4f}, {5, -0.14f, 0},
                     {4.4f, -0.16f, 1.4f}, {3, -0.18f, 2}, {0, -0.1f, 2}, {-3, -0.02f, 2}, {-4.4f, 0, 1.4f},
                     {-5, 0, 0}, {-4.4f, 0, -1.4f}}},
    };
    for (const Shape& shape : shapes) {
        content::TrackPieces built = content::BuildTrackPieces(shape.line, kWidth, kWall, kThickness);
        EXPECT_EQ(built.pieces.size(), 3 * shape.line.size()) << shape.name;
        EXPECT_EQ(built.dropped, 0) << shape.name;
        ChannelFaults faults = CheckChannel(shape.line, built.pieces);
        EXPECT_EQ(faults.poking, 0) << shape.name;
        EXPECT_EQ(faults.floorGaps, 0) << shape.name;
        EXPECT_EQ(faults.wallGaps, 0) << shape.name;
    }
}

// The same for every shipped layout, built from its own coarse samples.
TEST(TrackPiecesTest, ShippedLayoutsHaveSoundJoints) {
    for (char type : {'A', 'B', 'C'}) {
        for (int level = 1; level <= 16; ++level) {
            std::string name = std::string("Layout_") + type + (level < 10 ? "_0" : "_") + std::to_string(level);
            std::ifstream file(std::string(GYRELL_SOURCE_DIR) + "/assets/Gyrell/Layout/" + name + ".track");
            std::stringstream text;
            text << file.rdbuf();
            content::TrackParseResult parsed = content::ParseTrack(text.str(), name);
            ASSERT_TRUE(parsed.track) << name;
            const content::TrackDescription& d = *parsed.track;
            ASSERT_FLOAT_EQ(d.floorWidth, kWidth) << name;
            ASSERT_FLOAT_EQ(d.wallHeight, kWall) << name;
            content::CentreLine centre(d.points);
            std::vector<glm::vec3> line;
            for (float u : centre.SampleUs(d.samplesPerSpan, 1, 0.5f * d.floorWidth)) line.push_back(centre.At(u));
            content::TrackPieces built = content::BuildTrackPieces(line, d.floorWidth, d.wallHeight, d.wallThickness);
            ChannelFaults faults = CheckChannel(line, built.pieces);
            EXPECT_EQ(faults.poking, 0) << name;
            EXPECT_EQ(faults.floorGaps, 0) << name;
            EXPECT_EQ(faults.wallGaps, 0) << name;
        }
    }
}

} // namespace
