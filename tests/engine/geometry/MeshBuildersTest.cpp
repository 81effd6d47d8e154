/*
 * Builds meshes with the engine's builder functions and checks them by their geometry instead of
 * against stored vertex lists. ExpectWellFormed holds the rules that apply to every builder:
 * indices in range, arrays of equal length, unit normals and matching winding. Volume then
 * compares a closed solid with the volume known from its formula. The tests add exact triangle
 * counts, worked out from the segment or span counts they pass in, so a dropped or doubled face
 * shows up even where the volume hardly changes.
 */
#include "engine/geometry/MeshBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace {

using engine::MeshData;

// Every index in range, one normal and uv per position, unit normals, and each triangle wound
// counter-clockwise seen from the side its vertex normals face.
void ExpectWellFormed(const MeshData& m) {
    // These checks are ASSERTs because the loops below index with what they verify. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // Counted over the whole mesh, so a flipped builder gives one failure with a number and not
    // one failure per triangle.
    int backwards = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        // The cross product points to the side from which a, b, c run counter-clockwise, and its
        // length is twice the triangle's area.
        glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::length(face) < 1e-9f) continue;  // degenerate corners of rounded shapes
        // Only the sign matters, so the sum of the three normals serves without being averaged.
        if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0) ++backwards;
    }
    EXPECT_EQ(backwards, 0);
}

// Twice the signed volume of a closed mesh is the sum over its triangles; positive when wound
// outwards.
float Volume(const MeshData& m) {
    // Each term a · (b × c) is six times the signed volume of the tetrahedron between the origin
    // and one triangle. On a closed mesh the parts outside the solid cancel, so the result does
    // not depend on where the mesh lies.
    float v = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
        v += glm::dot(m.positions[m.indices[t]],
                      glm::cross(m.positions[m.indices[t + 1]], m.positions[m.indices[t + 2]]));
    return v / 6.0f;
}

TEST(MeshBuilders, SphereHasItsRadiusAndVolume) {
    MeshData m = engine::BuildSphere(2.0f, 48, 32);
    ExpectWellFormed(m);
    for (const glm::vec3& p : m.positions) EXPECT_NEAR(glm::length(p), 2.0f, 1e-4f);
    // The exact volume is about 33.5. Flat facets with their corners on the sphere cut a little
    // off it, which the tolerance allows for.
    EXPECT_NEAR(Volume(m), 4.0f / 3.0f * 3.14159265f * 8.0f, 0.5f);
    // The two pole rows have one triangle per segment and the other 30 rows have two: 2 × 48 + 30
    // × 96 = 2976.
    EXPECT_EQ(m.TriangleCount(), static_cast<std::size_t>(48 * (2 * 32 - 2)));
}

TEST(MeshBuilders, BoxHasSixFacesAndItsVolume) {
    MeshData m = engine::BuildBox({1, 2, 3});
    ExpectWellFormed(m);
    EXPECT_EQ(m.TriangleCount(), 12u);
    // Six faces with four corners each: a corner cannot be shared between faces because each face
    // needs its own normal there.
    EXPECT_EQ(m.positions.size(), 24u);
    EXPECT_NEAR(Volume(m), 6.0f, 1e-4f);
}

TEST(MeshBuilders, CylinderHasItsVolume) {
    MeshData m = engine::BuildCylinder(1.0f, 2.0f, 64);
    ExpectWellFormed(m);
    // A 64-sided prism holds about 6.273 against 6.283 for the true cylinder, so 0.02 leaves room
    // for the facets but not for a missing cap.
    EXPECT_NEAR(Volume(m), 3.14159265f * 2.0f, 0.02f);
}

TEST(MeshBuilders, RoundedBoxLiesBetweenItsInnerBoxAndItsExtents) {
    glm::vec3 size(2, 1, 3);
    MeshData m = engine::BuildRoundedBox(size, 0.2f, 4);
    ExpectWellFormed(m);
    for (const glm::vec3& p : m.positions)
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(p[a]), 0.5f * size[a] + 1e-5f);
    // The full box is 6, so the volume has to lie between 5.7 and 6. Rounding by 0.2 takes off
    // only about 0.2.
    float box = size.x * size.y * size.z;
    float v = Volume(m);
    EXPECT_LT(v, box);
    EXPECT_GT(v, 0.95f * box);
}

TEST(MeshBuilders, CatmullRomPassesThroughItsControlPoints) {
    std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 1, 1}};
    std::vector<glm::vec3> open = engine::SampleCatmullRom(points, false, 8);
    // Four points have three spans of 8 samples, plus the end point: 25. Control point i therefore
    // sits at sample i × 8.
    ASSERT_EQ(open.size(), 3u * 8u + 1u);
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_LT(glm::length(open[i * 8] - points[i]), 1e-5f);
    std::vector<glm::vec3> closed = engine::SampleCatmullRom(points, true, 8);
    // Closing adds a fourth span back to the start, and the start is not repeated at the end,
    // hence 32 with no extra one.
    ASSERT_EQ(closed.size(), 4u * 8u);
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_LT(glm::length(closed[i * 8] - points[i]), 1e-5f);
}

TEST(MeshBuilders, TrackFloorIsLevelAcrossWithWallsOnBothSides) {
    std::vector<glm::vec3> line;
    for (int i = 0; i <= 10; ++i) line.push_back({0, -0.1f * static_cast<float>(i), static_cast<float>(i)});
    engine::TrackProfile profile{2.0f, 0.5f, 0.1f, 2};
    MeshData render = engine::BuildTrack(line, false, profile, engine::TrackDetail::Render);
    MeshData collision = engine::BuildTrack(line, false, profile, engine::TrackDetail::Collision);
    ExpectWellFormed(render);
    ExpectWellFormed(collision);
    // Per span: floor 2 × divisions, walls 2 faces and 2 tops, render adds 2 outer faces and
    // the underside.
    EXPECT_EQ(collision.TriangleCount(), 10u * (2 * 2 + 4 + 4));
    EXPECT_EQ(render.TriangleCount(), 10u * (2 * 2 + 4 + 4 + 4 + 2));
    // Both start far outside the mesh, so the first vertex replaces them.
    float minX = 1e9f, maxX = -1e9f;
    for (const glm::vec3& p : collision.positions) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // Half of the 2.0 floor width plus the 0.1 of the wall gives 1.1 on each side.
    EXPECT_NEAR(minX, -1.1f, 1e-4f);
    EXPECT_NEAR(maxX, 1.1f, 1e-4f);
    // Floor normals face up and lean back against the slope; wall faces face the centre.
    int up = 0, inward = 0;
    for (std::size_t i = 0; i < collision.positions.size(); ++i) {
        const glm::vec3& n = collision.normals[i];
        const glm::vec3& p = collision.positions[i];
        // The line falls 0.1 per unit of Z, so the floor normal is (0, 1, 0.1) normalised, about
        // (0, 0.995, 0.0995): past the 0.9 limit and leaning to +Z.
        if (n.y > 0.9f) {
            EXPECT_GT(n.z, 0.0f);
            ++up;
        } else if (std::abs(n.x) > 0.9f) {
            // Opposite signs of normal and position in X mean that the face looks towards the
            // centre line at x = 0.
            EXPECT_LT(n.x * p.x, 0.0f);
            ++inward;
        }
    }
    // Without these counts the loop would also pass on a mesh where no normal reached either
    // branch.
    EXPECT_GT(up, 0);
    EXPECT_GT(inward, 0);
}

TEST(MeshBuilders, ClosedTrackJoinsItsEndsAndCoarseHasFewerTriangles) {
    std::vector<glm::vec3> controls;
    for (int i = 0; i < 8; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        controls.push_back({5 * std::cos(a), 0, 5 * std::sin(a)});
    }
    engine::TrackProfile profile;
    MeshData fine = engine::BuildTrackFromControlPoints(controls, true, 16, profile, engine::TrackDetail::Render);
    MeshData coarse = engine::BuildTrackFromControlPoints(controls, true, 2, profile, engine::TrackDetail::Collision);
    ExpectWellFormed(fine);
    ExpectWellFormed(coarse);
    // Eight closed spans with 2 samples each make 16 pieces of track, each with 10 triangles.
    EXPECT_EQ(coarse.TriangleCount(), 16u * 10u);
    EXPECT_GT(fine.TriangleCount(), 10 * coarse.TriangleCount());
    // The last ring of the floor coincides with the first.
    EXPECT_LT(glm::length(coarse.positions[0] - coarse.positions[2 * 16]), 1e-4f);
}

TEST(MeshBuilders, AppendMeshMovesPositionsAndOffsetsIndices) {
    MeshData into = engine::BuildBox(glm::vec3(1));
    MeshData part = engine::BuildBox(glm::vec3(1));
    glm::mat4 moved(1);
    // Column 3 of a glm matrix holds the translation, so this moves the part by 10 along X.
    moved[3] = glm::vec4(10, 0, 0, 1);
    engine::AppendMesh(into, part, moved);
    EXPECT_EQ(into.positions.size(), 48u);
    EXPECT_EQ(into.TriangleCount(), 24u);
    // The first box fills vertices 0 to 23, so the appended ones begin at 24 and their indices
    // must grow by the same 24.
    EXPECT_NEAR(into.positions[24].x, part.positions[0].x + 10, 1e-6f);
    EXPECT_EQ(into.indices.back(), 24u + part.indices.back());
    ExpectWellFormed(into);
}

} // namespace
