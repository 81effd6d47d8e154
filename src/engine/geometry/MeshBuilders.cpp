/*
 * Generates indexed triangle meshes for spheres, boxes, cylinders, rounded boxes and walled
 * tracks, and merges meshes under a transform. Builders add vertices through AddVertex, which
 * grows positions, normals and uvs in step, then pass the indices to AddTriangle or AddQuad. Those
 * read the positions back, so a face's vertices must exist before it does. Winding isn't worked
 * out by each builder: a face comes with a direction to look towards, and AddTriangle turns it to
 * fit. Tracks from control points first go through SampleCatmullRom, and BuildTrack then sweeps
 * strips of the cross-section along the line.
 */
#include "engine/geometry/MeshBuilders.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Returns the new vertex's index. Colors are left alone, so a builder that uses them has to grow
// that array itself, as the sweep in BuildTrack does.
std::uint32_t AddVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// One triangle, wound so that it faces `facing`.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& facing) {
    // The cross product points to the side from which a, b, c runs counter-clockwise; swapping two
    // corners reverses it. Only the sign of the dot product counts, so `facing` needn't have unit
    // length.
    glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(n, facing) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Quad a-b-c-d (in order round its edge), split along a-c.
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const glm::vec3& facing) {
    AddTriangle(m, a, b, c, facing);
    AddTriangle(m, a, c, d, facing);
}

} // namespace

MeshData BuildSphere(float radius, int longitudeSegments, int latitudeSegments) {
    // Three slices and two bands are the least that enclose a volume, and the limits also keep the
    // divisions below from dividing by zero.
    int lon = std::max(longitudeSegments, 3);
    int lat = std::max(latitudeSegments, 2);
    MeshData m;
    // Rings from the north pole down; each ring repeats its first vertex for the uv seam.
    for (int j = 0; j <= lat; ++j) {
        float theta = kPi * static_cast<float>(j) / static_cast<float>(lat);
        for (int i = 0; i <= lon; ++i) {
            float phi = 2 * kPi * static_cast<float>(i) / static_cast<float>(lon);
            // The unit direction from the centre is both the normal and, times the radius, the
            // position.
            glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
            AddVertex(m, n * radius, n, {static_cast<float>(i) / static_cast<float>(lon), static_cast<float>(j) / static_cast<float>(lat)});
        }
    }
    // A ring holds lon + 1 vertices, so with 8 slices at(2, 3) is 2 * 9 + 3 = 21.
    auto at = [&](int j, int i) { return static_cast<std::uint32_t>(j * (lon + 1) + i); };
    for (int j = 0; j < lat; ++j) {
        for (int i = 0; i < lon; ++i) {
            // The normals at two opposite corners add up to a direction out of the cell, enough to
            // settle the winding of both its triangles.
            glm::vec3 facing = m.normals[at(j, i)] + m.normals[at(j + 1, i + 1)];
            // The rings at the poles collapse to a point: one triangle per slice there.
            if (j != 0) AddTriangle(m, at(j, i), at(j + 1, i), at(j, i + 1), facing);
            // In all this makes 2 * lon * (lat - 1) triangles: 48 for 8 slices and 4 bands.
            if (j != lat - 1) AddTriangle(m, at(j, i + 1), at(j + 1, i), at(j + 1, i + 1), facing);
        }
    }
    return m;
}

MeshData BuildBox(const glm::vec3& size) {
    MeshData m;
    glm::vec3 h = 0.5f * size;
    // Each face gets four vertices of its own, 24 in all, because a shared corner could hold only
    // one normal and the edges would shade as if round.
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0);
            n[axis] = static_cast<float>(sign);
            // The two axes lying in the face, taken in cyclic order: for axis 1 they are 2 and 0.
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
            for (int k = 0; k < 4; ++k) {
                // k runs through (0,0), (1,0), (1,1), (0,1), round the edge as AddQuad requires; a
                // row-by-row order would give a crossed quad.
                float u = (k == 1 || k == 2) ? 1.0f : 0.0f;
                float v = (k >= 2) ? 1.0f : 0.0f;
                glm::vec3 p(0);
                p[axis] = static_cast<float>(sign) * h[axis];
                p[ua] = (2 * u - 1) * h[ua];
                p[va] = (2 * v - 1) * h[va];
                AddVertex(m, p, n, {u, v});
            }
            AddQuad(m, first, first + 1, first + 2, first + 3, n);
        }
    }
    return m;
}

MeshData BuildCylinder(float radius, float height, int segments) {
    int n = std::max(segments, 3);
    MeshData m;
    float hy = 0.5f * height;
    // Goes one step past the last segment so the seam has vertices with u = 0 and u = 1 at the
    // same place.
    for (int i = 0; i <= n; ++i) {
        float phi = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        glm::vec3 dir(std::cos(phi), 0, -std::sin(phi));
        float u = static_cast<float>(i) / static_cast<float>(n);
        AddVertex(m, dir * radius + glm::vec3(0, -hy, 0), dir, {u, 0});
        AddVertex(m, dir * radius + glm::vec3(0, hy, 0), dir, {u, 1});
    }
    for (int i = 0; i < n; ++i) {
        // Side vertices come in pairs, bottom at the even index and top at the odd one, so a and a
        // + 1 are one upright edge and b and b + 1 the next.
        std::uint32_t a = 2 * i, b = a + 2;
        AddQuad(m, a, b, b + 1, a + 1, m.normals[a] + m.normals[b]);
    }
    for (int cap = 0; cap < 2; ++cap) {
        glm::vec3 up(0, cap ? 1.0f : -1.0f, 0);
        // The caps don't reuse the side's vertices, since their normals point along the axis
        // instead of outwards.
        std::uint32_t centre = AddVertex(m, up * hy, up, {0.5f, 0.5f});
        std::uint32_t ring = static_cast<std::uint32_t>(m.positions.size());
        for (int i = 0; i < n; ++i) {
            float phi = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            glm::vec3 dir(std::cos(phi), 0, -std::sin(phi));
            AddVertex(m, dir * radius + up * hy, up, {0.5f + 0.5f * dir.x, 0.5f - 0.5f * dir.z});
        }
        // The modulo joins the last triangle to the first ring vertex. No doubled vertex is needed
        // here, because the cap's uvs are a flat disc without a seam.
        for (int i = 0; i < n; ++i)
            AddTriangle(m, centre, ring + i, ring + (i + 1) % n, up);
    }
    return m;
}

MeshData BuildRoundedBox(const glm::vec3& size, float cornerRadius, int cornerSegments) {
    glm::vec3 h = 0.5f * size;
    // A radius above the smallest half extent would turn the inner box inside out. At exactly that
    // limit a cube becomes a sphere.
    float r = std::clamp(cornerRadius, 0.0f, std::min({h.x, h.y, h.z}));
    int k = std::max(cornerSegments, 1);
    glm::vec3 inner = h - glm::vec3(r);
    // Grid coordinates along one axis: a rounded band, the flat middle, the other band.
    auto coords = [&](float half, float in) {
        // For half 1, in 0.75 and two corner segments this gives -1, -0.875, -0.75, 0.75, 0.875,
        // 1. The two middle values bound the flat strip.
        std::vector<float> c;
        for (int i = 0; i <= k; ++i) c.push_back(-half + (half - in) * static_cast<float>(i) / static_cast<float>(k));
        for (int i = 0; i <= k; ++i) c.push_back(in + (half - in) * static_cast<float>(i) / static_cast<float>(k));
        return c;
    };
    std::vector<float> axes[3] = {coords(h.x, inner.x), coords(h.y, inner.y), coords(h.z, inner.z)};
    MeshData m;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const std::vector<float>& us = axes[ua];
            const std::vector<float>& vs = axes[va];
            glm::vec3 faceNormal(0);
            faceNormal[axis] = static_cast<float>(sign);
            // Faces don't share vertices, so this face's grid indices start here.
            std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
            for (std::size_t j = 0; j < vs.size(); ++j) {
                for (std::size_t i = 0; i < us.size(); ++i) {
                    glm::vec3 p(0);
                    p[axis] = static_cast<float>(sign) * h[axis];
                    p[ua] = us[i];
                    p[va] = vs[j];
                    // Pull the cube's surface onto the rounded one: the nearest point of the inner
                    // box plus the radius along the way out.
                    glm::vec3 core = glm::clamp(p, -inner, inner);
                    // With half extents of 1 and a radius of 0.25, the point (1, 1, 0.75) has its
                    // core at (0.75, 0.75, 0.75) and moves to about (0.927, 0.927, 0.75). The
                    // neighbouring face computes the same point and normal for its own border, so
                    // the shading runs on smoothly across the doubled vertices.
                    glm::vec3 out = p - core;
                    // With radius 0 the core is the point itself and there is no way out to
                    // normalize, so the face's own normal is used and the result is a plain box.
                    glm::vec3 n = glm::length(out) > 0 ? glm::normalize(out) : faceNormal;
                    // Uses the grid position from before the rounding, so the uvs run from 0 to 1
                    // over each face.
                    glm::vec2 uv((us[i] + h[ua]) / (2 * h[ua]), (vs[j] + h[va]) / (2 * h[va]));
                    AddVertex(m, core + n * r, n, uv);
                }
            }
            auto at = [&](std::size_t j, std::size_t i) { return first + static_cast<std::uint32_t>(j * us.size() + i); };
            for (std::size_t j = 0; j + 1 < vs.size(); ++j)
                for (std::size_t i = 0; i + 1 < us.size(); ++i) {
                    // Zero-width middle strips (a radius of half the extent) add nothing.
                    if (us[i + 1] == us[i] || vs[j + 1] == vs[j]) continue;
                    glm::vec3 facing = m.normals[at(j, i)] + m.normals[at(j + 1, i + 1)];
                    AddQuad(m, at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i), facing);
                }
        }
    }
    return m;
}

// The curve passes through the control points. A span gives its start but not its end, which the
// next span supplies, so no point comes twice. Four points at 10 samples each give 40 points when
// closed, and 31 when open.
std::vector<glm::vec3> SampleCatmullRom(std::span<const glm::vec3> controlPoints, bool closed, int samplesPerSegment) {
    std::vector<glm::vec3> out;
    std::size_t n = controlPoints.size();
    if (n == 0) return out;
    // The mirrored ends below need a second point, so a single one is returned as it is.
    if (n == 1) return {controlPoints[0]};
    int steps = std::max(samplesPerSegment, 1);
    auto point = [&](long i) -> glm::vec3 {
        long count = static_cast<long>(n);
        // The remainder of a negative number is negative in C++, hence the added count: with 4
        // points, -1 becomes 3.
        if (closed) return controlPoints[static_cast<std::size_t>(((i % count) + count) % count)];
        // Open ends: the missing neighbour is the end point mirrored.
        if (i < 0) return 2.0f * controlPoints[0] - controlPoints[1];
        if (i >= count) return 2.0f * controlPoints[n - 1] - controlPoints[n - 2];
        return controlPoints[static_cast<std::size_t>(i)];
    };
    std::size_t spans = closed ? n : n - 1;
    for (std::size_t s = 0; s < spans; ++s) {
        // Signed, because the first span asks for the neighbour at -1.
        long i = static_cast<long>(s);
        glm::vec3 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        for (int k = 0; k < steps; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(steps);
            float t2 = t * t, t3 = t2 * t;
            out.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    // An open curve has no next span to supply its last point.
    if (!closed) out.push_back(controlPoints[n - 1]);
    return out;
}

MeshData BuildTrack(std::span<const glm::vec3> centreLine, bool closed, const TrackProfile& profile, TrackDetail detail,
                    const glm::vec3& up) {
    MeshData m;
    std::size_t n = centreLine.size();
    // One point has no direction to sweep along, so the mesh stays empty.
    if (n < 2) return m;
    // Frames at each sample: forward along the line, right level across it, normal up out of the
    // floor. A closed line repeats its first frame at the end so uvs run on across the join.
    std::size_t rings = closed ? n + 1 : n;
    std::vector<glm::vec3> origin(rings), right(rings), normal(rings);
    std::vector<float> along(rings, 0.0f);
    for (std::size_t r = 0; r < rings; ++r) {
        std::size_t i = r % n;
        // The direction at a sample runs from its previous to its next neighbour, which spreads a
        // bend over both sides; the ends of an open line use their single neighbour. Adding n
        // before subtracting 1 keeps the unsigned index from wrapping below zero.
        glm::vec3 prev = (closed || i > 0) ? centreLine[(i + n - 1) % n] : centreLine[i];
        glm::vec3 next = (closed || i + 1 < n) ? centreLine[(i + 1) % n] : centreLine[i];
        glm::vec3 forward = glm::normalize(next - prev);
        glm::vec3 side = glm::cross(forward, up);
        // Where the line runs parallel to `up` the cross product vanishes, and a fixed sideways
        // axis stands in for it.
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(1, 0, 0);
        origin[r] = centreLine[i];
        right[r] = side;
        // For forward (0,0,1) and up (0,1,0), side is (-1,0,0) and the normal comes back as
        // (0,1,0). On a slope it tilts with the line while side stays level.
        normal[r] = glm::normalize(glm::cross(side, forward));
        // On a closed line the extra last ring adds the length of the joining segment.
        if (r > 0) along[r] = along[r - 1] + glm::length(centreLine[i] - centreLine[(r - 1) % n]);
    }
    // One unit of v is as long as the floor is wide: on a floor 4 wide, 10 units along the line
    // are v = 2.5.
    float vScale = profile.floorWidth > 0 ? 1.0f / profile.floorWidth : 1.0f;

    // One face of the cross-section from (s0, h0) to (s1, h1) (side offset, height), facing
    // (ns, nh) in the section's plane, swept along every span.
    bool coloured = profile.floorColor.a > 0 || profile.wallColor.a > 0;
    auto sweep = [&](float s0, float h0, float s1, float h1, float ns, float nh, const glm::vec4& color) {
        std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
        // Must come before the vertices are added, as it works from their present count; only the
        // new entries take this strip's color.
        if (coloured) m.colors.resize(m.positions.size() + 2 * rings, color);
        for (std::size_t r = 0; r < rings; ++r) {
            glm::vec3 sideNormal = glm::normalize(right[r] * ns + normal[r] * nh);
            float v = along[r] * vScale;
            AddVertex(m, origin[r] + right[r] * s0 + normal[r] * h0, sideNormal, {0, v});
            AddVertex(m, origin[r] + right[r] * s1 + normal[r] * h1, sideNormal, {1, v});
        }
        for (std::size_t r = 0; r + 1 < rings; ++r) {
            // A ring adds two vertices, so a + 2 and a + 3 belong to the next ring, and the order
            // a, a + 1, a + 3, a + 2 goes round the quad.
            std::uint32_t a = first + static_cast<std::uint32_t>(2 * r);
            AddQuad(m, a, a + 1, a + 3, a + 2, m.normals[a] + m.normals[a + 2]);
        }
    };

    float w = 0.5f * profile.floorWidth;
    float t = profile.wallThickness;
    float hgt = profile.wallHeight;
    int divisions = std::max(profile.floorDivisions, 1);
    for (int d = 0; d < divisions; ++d) {
        // A floor 4 wide in two divisions gives strips from -2 to 0 and from 0 to 2. Each strip
        // has u running from 0 to 1 again.
        float s0 = -w + profile.floorWidth * static_cast<float>(d) / static_cast<float>(divisions);
        float s1 = -w + profile.floorWidth * static_cast<float>(d + 1) / static_cast<float>(divisions);
        sweep(s0, 0, s1, 0, 0, 1, profile.floorColor);
    }
    // Inner faces of the walls, facing the track, then their tops.
    sweep(-w, 0, -w, hgt, 1, 0, profile.wallColor);
    sweep(w, 0, w, hgt, -1, 0, profile.wallColor);
    sweep(-w - t, hgt, -w, hgt, 0, 1, profile.wallColor);
    sweep(w, hgt, w + t, hgt, 0, 1, profile.wallColor);
    // Other detail levels stop at the floor, the inner walls and their tops.
    if (detail == TrackDetail::Render) {
        sweep(-w - t, -t, -w - t, hgt, -1, 0, profile.wallColor);  // outer faces, down to the slab's underside
        sweep(w + t, -t, w + t, hgt, 1, 0, profile.wallColor);
        sweep(-w - t, -t, w + t, -t, 0, -1, profile.wallColor);    // underside
    }
    return m;
}

MeshData BuildTrackFromControlPoints(std::span<const glm::vec3> controlPoints, bool closed, int samplesPerSegment,
                                     const TrackProfile& profile, TrackDetail detail, const glm::vec3& up) {
    // A closed curve comes back without its first point repeated, as BuildTrack expects, since it
    // adds the joining ring itself.
    std::vector<glm::vec3> line = SampleCatmullRom(controlPoints, closed, samplesPerSegment);
    return BuildTrack(line, closed, profile, detail, up);
}

// `part` must be a different mesh from `into`, because its arrays are read while those of `into`
// grow.
void AppendMesh(MeshData& into, const MeshData& part, const glm::mat4& transform) {
    // Taken before anything is added: with 24 vertices already there, the part's index 3 becomes
    // 27.
    std::uint32_t base = static_cast<std::uint32_t>(into.positions.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scale. It
    // doesn't keep their length, so they are normalized again below.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Decided before the loop, while the sizes can still be compared. An empty `into` passes as 0
    // == 0, so the first part appended brings its attributes along.
    bool normals = !part.normals.empty() && (into.normals.size() == into.positions.size());
    bool uvs = !part.uvs.empty() && (into.uvs.size() == into.positions.size());
    bool colors = !part.colors.empty() && (into.colors.size() == into.positions.size());
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(glm::vec3(transform * glm::vec4(part.positions[i], 1)));
        if (normals) into.normals.push_back(glm::normalize(normalMatrix * part.normals[i]));
        if (uvs) into.uvs.push_back(part.uvs[i]);
        if (colors) into.colors.push_back(part.colors[i]);
    }
    // Attributes the other mesh lacks are dropped rather than left partial.
    if (!normals) into.normals.clear();
    if (!uvs) into.uvs.clear();
    if (!colors) into.colors.clear();
    for (std::uint32_t index : part.indices) into.indices.push_back(base + index);
}

} // namespace engine
