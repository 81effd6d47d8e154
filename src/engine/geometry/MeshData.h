#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Triangle geometry on the CPU: what procedural builders produce, what the renderer uploads and
// what static colliders are made from. Triangles are counter-clockwise seen from the front.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;    // empty or one per position
    std::vector<glm::vec2> uvs;        // empty or one per position
    std::vector<glm::vec4> colors;     // empty or one per position
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    // Empties every stream and keeps their room, for meshes rebuilt in place frame after frame.
    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
    }
};

} // namespace engine
