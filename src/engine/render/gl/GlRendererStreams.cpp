/*
 * Builds quads on the CPU for particles, background pictures and screen passes, and draws them
 * from one stream buffer. Each path fills the scratch list mStream, lets UploadStream append it
 * and return a byte offset, sets its state and program, and has DrawStream point the attributes at
 * that offset. An offset holds only until a later upload starts a new store, so the draw must come
 * first or the data be uploaded again. DrawScreenPasses also lets scene objects be drawn between
 * runs of quads, through DrawSceneInsert, which changes GL state and the matrices in mObjects.
 */
#include "engine/render/gl/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/ScreenBatch.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlCulling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

// Geometry streamed from the CPU each frame: particles, background pictures and the screen
// passes, drawn through one stream buffer and a shared quad index list.

void GlRenderer::DrawParticles(Scene& scene, const Camera& camera, const glm::mat4& viewProj) {
    Planes planes = FrustumPlanes(viewProj);
    glm::vec3 eye = camera.transform().position();
    mParticleOrder.clear();
    for (ParticleSystem* system : RenderList<ParticleSystem>::All()) {
        if (!InScene(*system, scene) || system->particleCount() == 0) continue;
        if (!(LayerBit(*system) & camera.cullingMask())) continue;
        const Bounds& b = system->bounds();
        // The length of the extents is the radius of a sphere around the whole box, so a visible
        // system is not culled by its corners.
        if (!SphereVisible(planes, b.center, glm::length(b.extents))) continue;
        mParticleOrder.push_back(system);
    }
    if (mParticleOrder.empty()) return;
    // Farthest first, so alpha-blended systems layer correctly.
    std::sort(mParticleOrder.begin(), mParticleOrder.end(), [&](const ParticleSystem* a, const ParticleSystem* b) {
        // Systems are ordered as wholes by the centre of their bounds; particles inside one system
        // keep their stored order.
        return glm::length(a->bounds().center - eye) > glm::length(b->bounds().center - eye);
    });
    // Quads are spanned by the camera's own right and up axes, so they face the viewer, and they
    // share one normal pointing back at the camera.
    glm::vec3 right = camera.transform().right(), up = camera.transform().up();
    glm::vec3 normal = -camera.transform().forward();
    for (ParticleSystem* system : mParticleOrder) {
        const Material& m = system->material();
        bool local = system->main.simulationSpace == ParticleSimulationSpace::Local;
        // Local particles are stored relative to the system and moved to world space here. Only
        // their centres go through this matrix, so the transform's scale spreads the particles
        // without enlarging each one.
        glm::mat4 toWorld = local ? system->transform().localToWorldMatrix() : glm::mat4(1);
        glm::vec4 endColor = system->overLifetime.endColor;
        float endSize = system->overLifetime.endSize;
        mStream.clear();
        for (const ParticleSystem::Particle& p : system->particles()) {
            // Runs from 0 at birth to 1 at the end of life; the clamp holds an overdue particle at
            // its final look.
            float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            // endSize is a factor on the particle's own size. Size 2 with endSize 0.5, halfway
            // through life, gives 2 * 0.75 * 0.5 = 0.75 for half an edge.
            float half = p.size * (1 + (endSize - 1) * t) * 0.5f;
            // endColor is a factor too, blended in from white. The material's colour is multiplied
            // into the vertices here.
            glm::vec4 color = p.color * (glm::vec4(1) + (endColor - glm::vec4(1)) * t) * m.color();
            glm::vec3 center = local ? glm::vec3(toWorld * glm::vec4(p.position, 1)) : p.position;
            float angle = glm::radians(p.rotation), c = std::cos(angle) * half, s = std::sin(angle) * half;
            // Turns the quad within the view plane. At 90 degrees c is 0, so axisX points along up
            // and axisY along minus right, a counter-clockwise turn for the viewer.
            glm::vec3 axisX = right * c + up * s, axisY = up * c - right * s;
            // The corners go around the quad in order, as the index pattern in EnsureQuadIndices
            // expects.
            const glm::vec3 corners[4] = {center - axisX - axisY, center + axisX - axisY, center + axisX + axisY,
                                          center - axisX + axisY};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                GlVertex v;
                std::memcpy(v.position, &corners[k], sizeof v.position);
                std::memcpy(v.normal, &normal, sizeof v.normal);
                v.uv[0] = uvs[k][0];
                v.uv[1] = uvs[k][1];
                std::memcpy(v.color, &color, sizeof v.color);
                mStream.push_back(v);
            }
        }
        std::size_t quads = mStream.size() / 4;
        if (quads == 0) continue;
        // The upload copies the vertices, so mStream can be cleared and refilled for the next
        // system.
        std::size_t offset = UploadStream(mStream.data(), mStream.size());
        ShaderKind kind = m.shader().kind();
        // Particles are blended even when their material is opaque. This kind selects only the
        // render state; the program is the Unlit one in either case.
        if (!Shader::Get(kind).isTransparent()) kind = ShaderKind::UnlitTransparent;
        ApplyState(kind);
        UseProgramFor(ShaderKind::Unlit, viewProj);
        BindTexture(kUnitMain, mResources.Get(m.mainTexture()));
        DrawStream(offset, quads);
        mStats.particles += static_cast<int>(quads);
    }
}

void GlRenderer::DrawBackground(const Texture& texture, const glm::vec4& viewport) {
    // Covers the view keeping the picture's proportions: the excess is cropped evenly.
    float viewAspect = viewport.z / std::max(viewport.w, 1.0f);
    float textureAspect = static_cast<float>(texture.width()) / static_cast<float>(std::max(texture.height(), 1));
    glm::vec2 uvMin(0), uvMax(1);
    // A picture wider than the view loses its sides, otherwise its top and bottom. Aspect 2 in a
    // view of aspect 1 keeps half the width, so u runs from 0.25 to 0.75.
    if (textureAspect > viewAspect) {
        float keep = viewAspect / textureAspect;
        uvMin.x = 0.5f - keep * 0.5f;
        uvMax.x = 0.5f + keep * 0.5f;
    } else {
        float keep = textureAspect / viewAspect;
        uvMin.y = 0.5f - keep * 0.5f;
        uvMax.y = 0.5f + keep * 0.5f;
    }
    mStream.clear();
    // These are clip-space corners drawn with an identity matrix, so they fill whatever GL
    // viewport is already set; the viewport argument serves only for the aspect.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float uvs[4][2] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    for (int k = 0; k < 4; ++k)
        mStream.push_back({{corners[k][0], corners[k][1], 0}, {0, 0, 1}, {uvs[k][0], uvs[k][1]}, {1, 1, 1, 1}});
    std::size_t offset = UploadStream(mStream.data(), mStream.size());
    // Without depth test or depth writes, the picture lies behind everything drawn after it. Depth
    // writes stay off on return, so a later pass has to enable them before clearing or writing
    // depth.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    UseProgramFor(ShaderKind::Unlit, glm::mat4(1));
    BindTexture(kUnitMain, mResources.Get(&texture));
    DrawStream(offset, 1);
}

void GlRenderer::DrawScreenPasses(int width, int height) {
    // A pass may add or remove passes while drawing; walk a copy.
    mPasses = ScreenPass::All();
    if (mPasses.empty()) return;
    mScreenBatch.Clear();
    // Passes only record into the batch here; drawing starts once all of them have finished.
    for (ScreenPass* pass : mPasses) pass->DrawScreen(mScreenBatch);
    const auto& runs = mScreenBatch.runs();
    const auto& inserts = mScreenBatch.sceneInserts();
    if (mScreenBatch.quadCount() == 0 && inserts.empty()) return;
    std::size_t offset = UploadScreenQuads();
    BeginScreenState(width, height);
    std::size_t nextInsert = 0;
    // The loop takes one step past the last run, so that inserts placed behind all quads are drawn
    // as well: with two runs, an insert with beforeRun 2 follows run 1.
    for (std::size_t i = 0; i <= runs.size(); ++i) {
        bool drewObjects = false;
        // Relies on inserts being sorted by beforeRun. One that came too late in the list would
        // never match and would hold up those behind it.
        while (nextInsert < inserts.size() && inserts[nextInsert].beforeRun == i) {
            DrawSceneInsert(inserts[nextInsert++], width, height);
            drewObjects = true;
        }
        // After the last run no quads are left to draw, so neither the upload nor the state is
        // needed again.
        if (drewObjects && i < runs.size()) {
            // The objects may have filled the stream buffer anew: upload the quads again.
            offset = UploadScreenQuads();
            BeginScreenState(width, height);
        }
        if (i == runs.size()) break;
        const ScreenBatch::Run& run = runs[i];
        if (run.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // The clip holds x, y, width and height in pixels from the lower left, the same origin
            // as the projection in BeginScreenState.
            glScissor(static_cast<GLint>(std::floor(run.clip.x)), static_cast<GLint>(std::floor(run.clip.y)),
                      static_cast<GLsizei>(std::ceil(run.clip.z)), static_cast<GLsizei>(std::ceil(run.clip.w)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The glyph unit changes only for runs that can hold glyphs (a texture with a glyph texture,
        // or a font's own single-channel atlas): a software driver builds a shader variant for
        // each combination of bound texture kinds, and every other run keeps the last one.
        const Texture* glyphs = run.texture ? run.texture->glyphTexture() : nullptr;
        if (!glyphs && run.texture && run.texture->format() == TextureFormat::R8) glyphs = run.texture;
        // Looked up before binding: an upload binds on the active unit.
        if (glyphs) BindTexture(kUnitGlyphs, mResources.Get(glyphs));
        // A run without a texture gets the white one from Get, so its vertex colours show
        // unchanged.
        BindTexture(kUnitMain, mResources.Get(run.texture));
        // The offset is in bytes: a run starting at quad 10 skips 40 vertices. The indices
        // themselves start from zero for every run.
        DrawStream(offset + run.firstQuad * 4 * sizeof(GlVertex), run.quadCount);
    }
    glDisable(GL_SCISSOR_TEST);
}

std::size_t GlRenderer::UploadScreenQuads() {
    mStream.clear();
    // Screen vertices reuse GlVertex. They need no normal, so its x slot carries distanceEdge.
    for (const ScreenVertex& v : mScreenBatch.vertices())
        mStream.push_back({{v.position.x, v.position.y, 0},
                           {v.distanceEdge, 0, 1},
                           {v.uv.x, v.uv.y},
                           {v.color.r, v.color.g, v.color.b, v.color.a}});
    return UploadStream(mStream.data(), mStream.size());
}

// Sets everything the screen quads depend on, and must run again after DrawSceneInsert, which
// binds other programs and state.
void GlRenderer::BeginScreenState(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    ApplyState(ShaderKind::UnlitTransparent);
    // Comes after ApplyState, so that the depth test ends up off whatever that call chose.
    glDisable(GL_DEPTH_TEST);
    // One unit is one pixel with the origin at the lower left: at width 800, x = 400 lands in the
    // middle.
    glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glUseProgram(mPrograms.screen.id);
    mCurrentProgram = mPrograms.screen.id;
    glUniformMatrix4fv(mPrograms.screen.viewProj, 1, GL_FALSE, glm::value_ptr(pixels));
}

void GlRenderer::DrawSceneInsert(const ScreenBatch::SceneInsert& insert, int width, int height) {
    ++mStats.cameras;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // Depth writes must be on for the clear to work. With the depth emptied and the colour kept,
    // the inserted objects hide each other but are not hidden by the scene.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    mOpaque.clear();
    mTransparent.clear();
    std::uint32_t mask = insert.camera->cullingMask();
    for (std::size_t i = 0; i < mObjects.size(); ++i) {
        FrameObject& o = mObjects[i];
        // Only objects below the insert's root that its camera's layers admit take part.
        if (!(o.layerBit & mask) || !o.renderer->transform().IsChildOf(*insert.root)) continue;
        // `o` refers into mObjects, so the object's world matrix is overwritten here. Passes that
        // need the original placement have to run earlier in the frame.
        o.model = insert.placement(o.renderer->transform());
        // The inverse transpose keeps normals at right angles to their surface when the scale is
        // uneven.
        o.normal = glm::inverseTranspose(glm::mat3(o.model));
        o.drawn = true;
        const Material& m = o.renderer->material();
        ShaderKind kind = m.shader().kind();
        // Nearer (smaller z towards the viewer) transparent objects draw last.
        DrawItem item{static_cast<int>(i), &m, kind, -1, o.model[3].z, m.renderQueue()};
        if (Shader::Get(kind).isTransparent()) mTransparent.push_back(item);
        else mOpaque.push_back(item);
        ++mStats.objects;
    }
    // The interface has no shadows: the scene's shadow map does not fit its space.
    ShadowState sceneShadow = mShadow;
    mShadow.on = false;
    BindTexture(kUnitShadowMap, mNoShadowTexture);
    DrawItems(mOpaque, insert.viewProj, false);
    DrawItems(mTransparent, insert.viewProj, true);
    mShadow = sceneShadow;
}

std::size_t GlRenderer::UploadStream(const GlVertex* data, std::size_t count) {
    // Vertices come in fours. The extra one covers the remainder of the division, so 10 vertices
    // ask for room for 3 quads.
    EnsureQuadIndices(count / 4 + 1);
    return AppendToStreamBuffer(mStreamBuffer, mStreamUsed, mStreamCapacity, data, count * sizeof(GlVertex));
}

// Returns the byte offset where the data begins. Empty input returns 0 and writes nothing, but the
// buffer is still bound.
std::size_t GlRenderer::AppendToStreamBuffer(GLuint buffer, std::size_t& used, std::size_t& capacity,
                                             const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes == 0) return 0;
    if (used + bytes > capacity) {
        // A fresh store: the draws still reading the old one keep it.
        capacity = std::max(capacity, bytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        used = 0;
    }
    // Writing starts at `used`, so the ranges before it, which issued draws may still read, are
    // left alone.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(used), static_cast<GLsizeiptr>(bytes), data);
    std::size_t offset = used;
    used += bytes;
    return offset;
}

void GlRenderer::DrawStream(std::size_t vertexOffsetBytes, std::size_t quads) {
    // GL ES 3.0 has no base-vertex draws: the attributes are pointed at the quads instead.
    glBindVertexArray(mStreamVao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the stream buffer
    // must be bound before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, mStreamBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(vertexOffsetBytes + offsetof(GlVertex, position)));
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(vertexOffsetBytes + offsetof(GlVertex, normal)));
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(vertexOffsetBytes + offsetof(GlVertex, uv)));
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(vertexOffsetBytes + offsetof(GlVertex, color)));
    // Reads the first quads * 6 shared indices, which must exist already; UploadStream sees to
    // that for the data it appends.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++mStats.drawCalls;
    mStats.triangles += static_cast<std::int64_t>(quads * 2);
}

void GlRenderer::EnsureQuadIndices(std::size_t quads) {
    if (quads <= mQuadCapacity) return;
    // At least doubles, so that slowly rising counts do not rebuild the list each time: from 100,
    // asking for 101 gives 200.
    std::size_t capacity = std::max(quads, mQuadCapacity * 2);
    std::vector<std::uint32_t> indices(capacity * 6);
    for (std::size_t q = 0; q < capacity; ++q) {
        auto v = static_cast<std::uint32_t>(q * 4);
        // Two triangles sharing the diagonal from the first to the third corner; quad 1 gives 4,
        // 5, 6 and 4, 6, 7.
        const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    // The index buffer binding belongs to the vertex array, so mStreamVao is bound first and
    // released afterwards to keep later bindings out of it.
    glBindVertexArray(mStreamVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mQuadIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    mQuadCapacity = capacity;
}

} // namespace engine::gl
