/*
 * Keeps the GL copies of meshes, textures and render textures in maps keyed by resourceId,
 * creating each on first request. Get and Target compare the stored version with contentVersion
 * and upload or rebuild when they differ, so callers should ask again before drawing instead of
 * keeping a result. CollectReleased drops the copies of resources that have been given up, and
 * Destroy drops all of them. Init must run before the first mesh is requested, because each vertex
 * array records the instance buffer.
 */
#include "engine/render/gl/GlResources.h"

#include "engine/render/Mesh.h"
#include "engine/render/RenderResource.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlPrograms.h"

#include <cstddef>
#include <cstring>

namespace engine::gl {
namespace {

// GL takes byte offsets into a bound buffer in the form of a pointer.
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

GLint FilterOf(const Texture& t) { return t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR; }
GLint WrapOf(const Texture& t) { return t.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

// Acts on the texture bound to the active unit. The minifying filter must be set, since GL's
// default expects mipmaps and only level 0 is filled here.
void ApplySampling(GLint filter, GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// One-channel textures are coverage: sampled as white with that alpha.
void ApplyCoverageSwizzle() {
    // A stored value of 255 reads as opaque white and 0 as fully transparent white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
}

} // namespace

// The buffer is only borrowed: Destroy does not delete it.
void GlResources::Init(GLuint instanceBuffer) { mInstanceBuffer = instanceBuffer; }

void GlResources::Destroy() {
    for (auto& [id, m] : mMeshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    for (auto& [id, t] : mTextures) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : mTargets) Free(t);
    // Clearing the maps forgets the deleted names, so a second call finds nothing to delete.
    mMeshes.clear();
    mTextures.clear();
    mTargets.clear();
}

void GlResources::CollectReleased() {
    RenderResource::TakeReleased(mReleased);
    // An id does not tell which kind of resource it was, so all three maps are searched. A
    // resource that was never drawn has no entry and is passed over.
    for (std::uint64_t id : mReleased) {
        if (auto it = mMeshes.find(id); it != mMeshes.end()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            mMeshes.erase(it);
        }
        if (auto it = mTextures.find(id); it != mTextures.end()) {
            glDeleteTextures(1, &it->second.id);
            mTextures.erase(it);
        }
        if (auto it = mTargets.find(id); it != mTargets.end()) {
            Free(it->second);
            mTargets.erase(it);
        }
    }
}

// Changes the vertex array and reads the array buffer that are bound at the time, so the caller
// binds both. The offset is where the first instance lies in the buffer.
void GlResources::PointInstanceAttributes(std::size_t offset) {
    const auto stride = static_cast<GLsizei>(sizeof(GlInstance));
    // A matrix takes one attribute slot per column. Column 2 of the model matrix begins 2 * 4 * 4
    // = 32 bytes in; the normal matrix has packed columns of three floats, so its column 2 begins
    // at 24.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kAttrModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(offset + offsetof(GlInstance, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kAttrNormal0 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(offset + offsetof(GlInstance, normal) + c * 3 * sizeof(float)));
    glVertexAttribPointer(kAttrInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offset + offsetof(GlInstance, color)));
}

const GlMesh* GlResources::Get(const Mesh& mesh) {
    // A mesh without vertices or indices has nothing to draw and yields null, which callers must
    // check for.
    if (mesh.data().indices.empty() || mesh.data().positions.empty()) return nullptr;
    // Finds the entry or adds an empty one in a single lookup. The pointer returned below refers
    // into this map and ends when CollectReleased or Destroy removes the entry.
    auto [it, created] = mMeshes.try_emplace(mesh.resourceId());
    GlMesh& gpu = it->second;
    if (created) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
        glEnableVertexAttribArray(kAttrPosition);
        glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlVertex, position)));
        glEnableVertexAttribArray(kAttrNormal);
        glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlVertex, normal)));
        glEnableVertexAttribArray(kAttrUv);
        glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlVertex, uv)));
        glEnableVertexAttribArray(kAttrColor);
        glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlVertex, color)));
        // Attribute pointers set from here on read the instance buffer; those above keep the
        // mesh's own vertex buffer.
        glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
        // Counts on the instance slots being numbered without gaps from the model matrix to the
        // colour. A divisor of 1 advances them once per instance instead of once per vertex.
        for (GLuint a = kAttrModel0; a <= kAttrInstanceColor; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        PointInstanceAttributes(0);
        // The vertex array remembers this binding, so it is made before the array is released.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glBindVertexArray(0);
    }
    // A new entry has only GlMesh's initial version, which has to differ from the mesh's for the
    // first upload to happen.
    if (gpu.version != mesh.contentVersion()) Upload(mesh, gpu);
    return &gpu;
}

void GlResources::Upload(const Mesh& mesh, GlMesh& gpu) {
    const MeshData& d = mesh.data();
    mVertexScratch.resize(d.positions.size());
    for (std::size_t i = 0; i < d.positions.size(); ++i) {
        GlVertex& v = mVertexScratch[i];
        // Normals, uvs and colours may be shorter than the positions. Missing ones become an
        // upward normal, uv 0 and white, so with 4 positions and 3 normals the last vertex points
        // up.
        glm::vec3 n = i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0);
        glm::vec2 uv = i < d.uvs.size() ? d.uvs[i] : glm::vec2(0);
        glm::vec4 c = i < d.colors.size() ? d.colors[i] : glm::vec4(1);
        std::memcpy(v.position, &d.positions[i], sizeof v.position);
        std::memcpy(v.normal, &n, sizeof v.normal);
        std::memcpy(v.uv, &uv, sizeof v.uv);
        std::memcpy(v.color, &c, sizeof v.color);
    }
    // Indices past the vertex list would read outside the buffer; they are dropped to 0.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    std::size_t vertexBytes = mVertexScratch.size() * sizeof(GlVertex);
    // The store only grows. A smaller mesh overwrites the front and leaves old vertices behind it,
    // which no index reaches after the check below; vertexBytes is thus the size of the store, not
    // of the current data.
    if (vertexBytes > gpu.vertexBytes) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), mVertexScratch.data(), GL_STATIC_DRAW);
        gpu.vertexBytes = vertexBytes;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), mVertexScratch.data());
    }
    // The element buffer binding belongs to the bound vertex array, so the mesh's own is bound
    // before the index buffer is touched.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    std::size_t indexBytes = d.indices.size() * sizeof(std::uint32_t);
    // The list is checked first, so a copy is made only when an index has to change: with 4
    // positions, an index of 7 becomes 0. The mesh's own data stays untouched.
    bool safe = true;
    for (std::uint32_t index : d.indices)
        if (index >= d.positions.size()) safe = false;
    std::vector<std::uint32_t> clamped;
    const std::uint32_t* indices = d.indices.data();
    if (!safe) {
        clamped = d.indices;
        for (std::uint32_t& index : clamped)
            if (index >= d.positions.size()) index = 0;
        indices = clamped.data();
    }
    if (indexBytes > gpu.indexBytes) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices, GL_STATIC_DRAW);
        gpu.indexBytes = indexBytes;
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices);
    }
    glBindVertexArray(0);
    gpu.version = mesh.contentVersion();
}

GLuint GlResources::Get(const Texture* texture) {
    // No texture means plain white, which leaves the colours it is multiplied with unchanged.
    if (!texture) texture = &Texture2D::White();
    // A render texture is sampled through its colour attachment, which Target builds first if
    // needed.
    if (texture->isRenderTexture()) return Target(static_cast<const RenderTexture&>(*texture)).color;
    const auto& picture = static_cast<const Texture2D&>(*texture);
    auto [it, created] = mTextures.try_emplace(picture.resourceId());
    GlTexture& gpu = it->second;
    if (created) glGenTextures(1, &gpu.id);
    // Both branches, and Target above, bind on the active unit, while an unchanged picture binds
    // nothing. Callers should therefore fetch the id before binding textures for a draw.
    if (gpu.version != picture.contentVersion()) {
        Upload(picture, gpu);
    } else if (gpu.filter != FilterOf(picture) || gpu.wrap != WrapOf(picture)) {
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        gpu.filter = FilterOf(picture);
        gpu.wrap = WrapOf(picture);
        ApplySampling(gpu.filter, gpu.wrap);
    }
    return gpu.id;
}

void GlResources::Upload(const Texture2D& texture, GlTexture& gpu) {
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Rows are packed without padding. Under GL's default alignment of 4, a one-channel picture 5
    // wide would be read in steps of 8 bytes; the default is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool coverage = texture.format() == TextureFormat::R8;
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, texture.width(), texture.height(), 0,
                 coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (coverage) ApplyCoverageSwizzle();
    // Remembered so that Get can notice a changed filter or wrap mode without uploading the pixels
    // again.
    gpu.filter = FilterOf(texture);
    gpu.wrap = WrapOf(texture);
    ApplySampling(gpu.filter, gpu.wrap);
    gpu.version = texture.contentVersion();
}

const GlRenderTarget& GlResources::Target(const RenderTexture& texture) {
    auto [it, created] = mTargets.try_emplace(texture.resourceId());
    GlRenderTarget& gpu = it->second;
    // A rebuild gives the target new GL names, so names taken from an earlier call must not be
    // kept.
    if (created || gpu.version != texture.contentVersion()) Build(texture, gpu);
    // Sampling settings may change without a rebuild.
    glBindTexture(GL_TEXTURE_2D, gpu.color);
    ApplySampling(FilterOf(texture), WrapOf(texture));
    return gpu;
}

void GlResources::Build(const RenderTexture& texture, GlRenderTarget& gpu) {
    // Releases the previous objects on a rebuild; a fresh entry has none.
    Free(gpu);
    gpu.width = texture.width();
    gpu.height = texture.height();
    bool coverage = texture.format() == TextureFormat::R8;
    glGenTextures(1, &gpu.color);
    glBindTexture(GL_TEXTURE_2D, gpu.color);
    // Only storage is reserved, so the contents are undefined until something clears or draws
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, gpu.width, gpu.height, 0, coverage ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    if (coverage) ApplyCoverageSwizzle();
    ApplySampling(FilterOf(texture), WrapOf(texture));
    // Made mid-frame when first sampled: the framebuffer being drawn must stay bound.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGenFramebuffers(1, &gpu.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color, 0);
    // A depth of 0 gives a target without a depth buffer, 1 to 16 a 16-bit one and anything above
    // a 24-bit one.
    if (texture.depth() > 0) {
        glGenRenderbuffers(1, &gpu.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, texture.depth() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              gpu.width, gpu.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    gpu.version = texture.contentVersion();
}

void GlResources::Free(GlRenderTarget& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    // Zeroed names let this run again on the same target without deleting anything twice.
    target.framebuffer = target.color = target.depth = 0;
}

} // namespace engine::gl
