#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Mesh;
class RenderTexture;
class Texture;
class Texture2D;
} // namespace engine

namespace engine::gl {

// The GPU copy of a mesh: interleaved vertices, 32-bit indices and a vertex array whose
// per-instance attributes are pointed at the instance buffer for each batch.
struct GlMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    std::size_t vertexBytes = 0;
    std::size_t indexBytes = 0;
    std::uint64_t version = 0;
};

struct GlTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    GLint filter = 0;
    GLint wrap = 0;
};

// A render texture's framebuffer: the colour texture materials sample, and a depth buffer when
// asked for.
struct GlRenderTarget {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    std::uint64_t version = 0;
};

// Interleaved vertex of every uploaded mesh (missing streams filled with defaults).
struct GlVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// Per-instance data of a batched draw: model matrix, normal matrix and colour, column-major.
struct GlInstance {
    float model[16];
    float normal[9];
    float color[4];
};

// Caches GPU objects by the CPU resource's id and refreshes them when its content version
// changes; frees them when the CPU resource is destroyed (RenderResource::TakeReleased).
class GlResources {
public:
    void Init(GLuint instanceBuffer);
    void Destroy();
    // Frees what was released since the last frame.
    void CollectReleased();

    // Null when the mesh has no triangles.
    const GlMesh* Get(const Mesh& mesh);
    // The texture object to sample for a texture (a render texture's colour buffer included).
    GLuint Get(const Texture* texture);
    // The framebuffer to draw a render texture into.
    const GlRenderTarget& Target(const RenderTexture& texture);

    // Points the per-instance attributes of the bound vertex array at `offset` bytes into the
    // instance buffer.
    static void PointInstanceAttributes(std::size_t offset);

private:
    void Upload(const Mesh& mesh, GlMesh& gpu);
    void Upload(const Texture2D& texture, GlTexture& gpu);
    void Build(const RenderTexture& texture, GlRenderTarget& gpu);
    void Free(GlRenderTarget& target);

    GLuint mInstanceBuffer = 0;
    std::unordered_map<std::uint64_t, GlMesh> mMeshes;
    std::unordered_map<std::uint64_t, GlTexture> mTextures;
    std::unordered_map<std::uint64_t, GlRenderTarget> mTargets;
    std::vector<GlVertex> mVertexScratch;
    std::vector<std::uint64_t> mReleased;
};

} // namespace engine::gl
