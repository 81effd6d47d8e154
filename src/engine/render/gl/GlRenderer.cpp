/*
 * Draws a scene's frame through OpenGL: it gathers the drawable objects once, then replays that
 * list for each camera with culling, sorting and instanced batches. Init must succeed before
 * Render does anything, and after AbandonContext both drawing and the destructor's deletions are
 * skipped. Within a frame the gathered objects are addressed by index from per-camera item lists,
 * which are cut into batches whose instances go into one streamed buffer. Shadow state and the
 * screen target are settled before the first camera, since every camera reads them. Visibility is
 * reported back to the renderers only after all drawing is over.
 */
#include "engine/render/gl/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/FrameTimingManager.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderResource.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextMeshBatch.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlCulling.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

GlRenderer::GlRenderer() = default;

// Returns early if Init never succeeded or the context was abandoned; otherwise the context must
// still be current. Names still 0, such as a scaled target that was never needed, are ignored by
// the glDelete calls.
GlRenderer::~GlRenderer() {
    if (!mReady) return;
    mResources.Destroy();
    mPrograms.Destroy();
    mTimer.Destroy();
    GLuint buffers[] = {mInstanceBuffer, mStreamBuffer, mQuadIndexBuffer};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &mStreamVao);
    GLuint textures[] = {mShadowTexture, mNoShadowTexture, mScaledColor};
    glDeleteTextures(3, textures);
    glDeleteRenderbuffers(1, &mScaledDepth);
    GLuint framebuffers[] = {mShadowFramebuffer, mScaledFramebuffer};
    glDeleteFramebuffers(2, framebuffers);
    RenderResource::SetBackendAlive(false);
}

// Clearing mReady is what turns the destructor, Render, Finish and ReadPixels into no-ops, so no
// GL call is made from them on a context that is gone.
void GlRenderer::AbandonContext() {
    if (!mReady) return;
    mReady = false;
    RenderResource::SetBackendAlive(false);
}

// Builds the programs first, because a failure there returns before any buffer or texture is made
// here. mReady is set last, so a failed Init leaves a renderer that draws nothing.
bool GlRenderer::Init(bool gles, std::string* error) {
    mGles = gles;
    int version = epoxy_gl_version();
    // epoxy reports versions as major times ten plus minor, so 33 is 3.3 and 30 is 3.0. The first
    // test rejects a context of the wrong family, such as desktop GL when ES was asked for,
    // whatever its version.
    if (epoxy_is_desktop_gl() == gles || version < (gles ? 30 : 33)) {
        if (error)
            *error = std::string(gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed; the driver offers " +
                     (version ? std::to_string(version / 10) + "." + std::to_string(version % 10) : "none");
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    mDeviceName = renderer ? renderer : "unknown";
    mDeviceVersion = versionText ? versionText : "unknown";
    if (!mPrograms.Build(gles, error)) return false;

    // The instance buffer must exist before mResources.Init, which is handed its name.
    glGenBuffers(1, &mInstanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    mInstanceCapacity = 256 * sizeof(GlInstance);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mInstanceCapacity), nullptr, GL_STREAM_DRAW);
    mResources.Init(mInstanceBuffer);

    glGenBuffers(1, &mStreamBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mStreamBuffer);
    mStreamCapacity = 4096 * sizeof(GlVertex);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mStreamCapacity), nullptr, GL_STREAM_DRAW);
    glGenVertexArrays(1, &mStreamVao);
    glGenBuffers(1, &mQuadIndexBuffer);
    glBindVertexArray(mStreamVao);
    for (GLuint a = kAttrPosition; a <= kAttrColor; ++a) glEnableVertexAttribArray(a);
    // The element buffer binding is part of the vertex array's state, unlike GL_ARRAY_BUFFER, so
    // it has to be bound while mStreamVao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mQuadIndexBuffer);
    glBindVertexArray(0);
    EnsureQuadIndices(1024);

    // Streamed geometry (particles, background, interface) is already in world or screen
    // space: its instance attributes are constants, an identity transform and white.
    glVertexAttrib4f(kAttrModel0 + 0, 1, 0, 0, 0);
    // A current attribute value belongs to the context and applies wherever the attribute's array
    // is disabled; mStreamVao enables only kAttrPosition to kAttrColor, so these constants reach
    // its draws.
    glVertexAttrib4f(kAttrModel0 + 1, 0, 1, 0, 0);
    glVertexAttrib4f(kAttrModel0 + 2, 0, 0, 1, 0);
    glVertexAttrib4f(kAttrModel0 + 3, 0, 0, 0, 1);
    glVertexAttrib3f(kAttrNormal0 + 0, 1, 0, 0);
    glVertexAttrib3f(kAttrNormal0 + 1, 0, 1, 0);
    glVertexAttrib3f(kAttrNormal0 + 2, 0, 0, 1);
    glVertexAttrib4f(kAttrInstanceColor, 1, 1, 1, 1);

    glGenTextures(1, &mNoShadowTexture);
    glBindTexture(GL_TEXTURE_2D, mNoShadowTexture);
    // All bits set is depth 1.0 in a normalised unsigned format. With the LEQUAL comparison below,
    // any reference depth up to 1 passes, so sampling this texture always answers "lit".
    GLuint farthest = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    mTimer.Init(gles);
    glFrontFace(kFrontFace);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    // Empties the error flags left by setup, so that a later glGetError, as in ReadPixels, does
    // not report them.
    while (glGetError() != GL_NO_ERROR) {
    }
    RenderResource::SetBackendAlive(true);
    mReady = true;
    return true;
}

void GlRenderer::Render(Scene& scene, int width, int height) {
    // A window of no size skips the frame entirely: the frame count, statistics and last size stay
    // as they were.
    if (!mReady || width <= 0 || height <= 0) return;
    auto frameStart = std::chrono::steady_clock::now();
    // The CPU time is the interval between the starts of two successive frames, not the time spent
    // in this function. The first frame has no predecessor and reports 0.
    double cpuMs = mFrame == 0 ? 0 : std::chrono::duration<double, std::milli>(frameStart - mLastFrameStart).count();
    mLastFrameStart = frameStart;
    ++mFrame;
    mStats = {};
    mLastWidth = width;
    mLastHeight = height;

    mResources.CollectReleased();
    mTimer.BeginFrame();
    // Streams start afresh each frame (the driver hands back unused storage).
    mInstanceUsed = mInstanceCapacity;
    // Marking both buffers as full makes the first append of the frame take new storage instead of
    // overwriting data the GPU may still be reading from the last frame.
    mStreamUsed = mStreamCapacity;

    // Text is prepared before GatherObjects, which reads each mesh, its bounds and its GPU copy
    // for the whole frame; later changes would not be picked up.
    for (TextMesh* text : RenderList<TextMesh>::All())
        if (InScene(*text, scene)) text->PrepareForRender();
    for (TextMeshBatch* batch : RenderList<TextMeshBatch>::All())
        if (InScene(*batch, scene)) batch->PrepareForRender();
    GatherObjects(scene);
    GatherCameras(scene);

    // Screen cameras draw into a smaller buffer while the render scale is below 1 and a screen
    // camera allows it; the buffer is stretched onto the screen afterwards.
    float sx = ScalableBufferManager::widthScaleFactor(), sy = ScalableBufferManager::heightScaleFactor();
    bool scaled = false;
    if (sx < 1 || sy < 1)
        for (Camera* c : mCameras)
            if (!c->targetTexture() && c->allowDynamicResolution()) scaled = true;
    // Reset every frame, as the scale may have returned to 1 since the last one; 0 is the window's
    // own framebuffer.
    mScreenTarget = 0;
    mScreenScaleX = mScreenScaleY = 1;
    if (scaled) {
        // Rounded up and kept at 1 or more, so a tiny window still gets a valid buffer. One camera
        // that allows scaling is enough to send all screen cameras to the scaled buffer.
        EnsureScaledTarget(std::max(1, static_cast<int>(std::ceil(static_cast<float>(width) * sx))),
                           std::max(1, static_cast<int>(std::ceil(static_cast<float>(height) * sy))));
        mScreenTarget = mScaledFramebuffer;
        // The ratio is taken again from the real buffer size, because rounding shifts it: a width
        // of 1281 at factor 0.5 gives 641 pixels, a scale of about 0.5004.
        mScreenScaleX = static_cast<float>(mScaledWidth) / static_cast<float>(width);
        mScreenScaleY = static_cast<float>(mScaledHeight) / static_cast<float>(height);
    }

    PrepareLight(FindLight(scene));

    // The screen starts black unless the first screen camera clears all of it anyway.
    const Camera* firstScreen = nullptr;
    for (Camera* c : mCameras)
        if (!c->targetTexture()) {
            firstScreen = c;
            break;
        }
    // The camera's own clear is confined to its rectangle, so it replaces this one only when it
    // clears colour and covers the full 0 to 1 range.
    bool clearsAll = firstScreen && firstScreen->clearFlags() == CameraClearFlags::SolidColor &&
                     firstScreen->rect() == glm::vec4(0, 0, 1, 1);
    if (!clearsAll) {
        glBindFramebuffer(GL_FRAMEBUFFER, mScreenTarget);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        // Without any camera the screen shows the default background, as a bare scene would.
        glm::vec4 c = firstScreen ? glm::vec4(0, 0, 0, 1) : Camera::kDefaultBackgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    for (Camera* camera : mCameras) RenderCamera(scene, *camera, width, height);

    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mScaledFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The scissor test clips blits as well as draws and clears, so it must be off for the
        // picture to fill the window.
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, mScaledWidth, mScaledHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Comes after the stretch and gets the window's size, so the screen passes keep full
    // resolution whatever the render scale.
    DrawScreenPasses(width, height);
    glBindVertexArray(0);

    mTimer.EndFrame();
    double gpuMs = mTimer.Poll();
    // Without timer support the GPU time is recorded as 0. With support, a negative poll result
    // records nothing for this frame.
    if (!mTimer.supported()) FrameTimingManager::Record({cpuMs, 0});
    else if (gpuMs >= 0) FrameTimingManager::Record({cpuMs, gpuMs});
    // Has to wait for the last camera: an object counts as drawn if any camera drew it, and the
    // handlers this calls must not disturb lists still in use.
    UpdateVisibility(scene);
    PublishStats();
}

// Rebuilds the list shared by all cameras of the frame. Renderers without a mesh or without GPU
// data for it are left out, so later code can use both pointers unchecked.
void GlRenderer::GatherObjects(Scene& scene) {
    mObjects.clear();
    for (MeshRenderer* r : RenderList<MeshRenderer>::All()) {
        if (!InScene(*r, scene) || !r->mesh()) continue;
        const GlMesh* gpu = mResources.Get(*r->mesh());
        if (!gpu) continue;
        FrameObject o;
        o.renderer = r;
        o.mesh = r->mesh();
        o.gpu = gpu;
        o.model = r->transform().localToWorldMatrix();
        // Normals need the inverse transpose to stay perpendicular under uneven scale. With scale
        // (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0), and the surface direction (1, -1,
        // 0) becomes (2, -1, 0): their dot product is still 0.
        o.normal = glm::inverseTranspose(glm::mat3(o.model));
        Bounds world = r->mesh()->bounds().Transformed(o.model);
        o.center = world.center;
        // The sphere is taken from the world box, so extents of (3, 4, 0) give radius 5. It is
        // loose but cheap to test against each camera's planes and each projector.
        o.radius = glm::length(world.extents);
        o.layerBit = LayerBit(*r);
        // BuildItems sets this when a camera accepts the object, and UpdateVisibility reads it at
        // the end of the frame.
        o.drawn = false;
        // Only objects on the interface layer can belong to a canvas: the walk up is for few.
        o.interfaceOwned = r->gameObject().layer() == Canvas::kInterfaceLayer && Canvas::ModelCanvasOf(r->gameObject());
        mObjects.push_back(o);
    }
}

void GlRenderer::GatherCameras(Scene& scene) {
    mCameras.clear();
    for (Camera* c : RenderList<Camera>::All())
        if (InScene(*c, scene) && !c->isInterfaceCamera()) mCameras.push_back(c);
    // Interface cameras draw with the canvases. Cameras drawing into textures first (their pictures are sampled by the others), then by
    // depth; equal depths keep their creation order. An insertion sort: stable, and unlike
    // std::stable_sort it needs no temporary buffer each frame.
    auto before = [](const Camera* a, const Camera* b) {
        // For example, screen cameras of depth 5 and 0 and a texture camera of depth 9 end up as
        // texture camera, 0, 5. Equal cameras compare false both ways, so the sort below never
        // swaps them.
        bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
        if (ta != tb) return ta;
        return a->depth() < b->depth();
    };
    for (std::size_t i = 1; i < mCameras.size(); ++i)
        for (std::size_t j = i; j > 0 && before(mCameras[j], mCameras[j - 1]); --j)
            std::swap(mCameras[j], mCameras[j - 1]);
}

// The first light of the scene in list order is the only one used; null means the scene has none.
Light* GlRenderer::FindLight(Scene& scene) {
    for (Light* light : RenderList<Light>::All())
        if (InScene(*light, scene)) return light;
    return nullptr;
}

// Draws one camera's view in a fixed order. Opaque items lay down depth first, projectors then
// redraw those same items, and transparent items and particles blend over the result.
void GlRenderer::RenderCamera(Scene& scene, Camera& camera, int screenWidth, int screenHeight) {
    ++mStats.cameras;
    RenderTexture* target = camera.targetTexture();
    glm::vec4 rect = camera.pixelRect();
    if (target) {
        const GlRenderTarget& gpu = mResources.Target(*target);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, mScreenTarget);
        // Screen cameras lay out against the screen size; the buffer may be scaled from it.
        float kx =
            mScreenScaleX * static_cast<float>(screenWidth) / static_cast<float>(std::max(camera.targetSize().x, 1));
        float ky =
            mScreenScaleY * static_cast<float>(screenHeight) / static_cast<float>(std::max(camera.targetSize().y, 1));
        // With a 1920 by 1080 target and a scale of 0.5, a right-half rectangle (960, 0, 960,
        // 1080) becomes (480, 0, 480, 540). Texture cameras skip this and use their rectangle
        // unchanged.
        rect = {rect.x * kx, rect.y * ky, rect.z * kx, rect.w * ky};
    }
    glm::ivec4 viewport(static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
                        std::max(1, static_cast<int>(std::lround(rect.z))),
                        std::max(1, static_cast<int>(std::lround(rect.w))));
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    // glClear ignores the viewport but obeys the scissor. Without it, a camera covering half the
    // screen would wipe what another camera drew in the other half.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    // The depth mask also governs glClear, and blended passes leave it off, so the depth clear
    // below would do nothing without this.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags()) {
    case CameraClearFlags::SolidColor: {
        glm::vec4 c = camera.backgroundColor();
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        if (camera.backgroundTexture()) DrawBackground(*camera.backgroundTexture(), glm::vec4(viewport));
        break;
    case CameraClearFlags::Nothing: break;
    }

    glm::mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    // A depth texture is bound even when shadows are off, so the lit program's shadow sampler has
    // a complete comparison texture.
    BindTexture(kUnitShadowMap, mShadow.on ? mShadowTexture : mNoShadowTexture);
    BuildItems(camera, viewProj, camera.transform().position());
    DrawItems(mOpaque, viewProj, false);
    DrawCommandBuffers(camera, static_cast<int>(CameraEvent::AfterForwardOpaque), viewProj);
    DrawCommandBuffers(camera, static_cast<int>(CameraEvent::BeforeImageEffectsOpaque), viewProj);
    // A replacement shader limits the camera to gathered objects and command buffers: projectors
    // and particles are left out.
    if (!camera.replacementShader()) DrawProjectors(scene, viewProj);
    DrawItems(mTransparent, viewProj, true);
    if (!camera.replacementShader()) DrawParticles(scene, camera, viewProj);
    DrawCommandBuffers(camera, static_cast<int>(CameraEvent::AfterEverything), viewProj);
    // Later clears and passes must not be clipped to this camera's rectangle.
    glDisable(GL_SCISSOR_TEST);
}

// Refills mOpaque and mTransparent for one camera, so whatever uses them, including
// DrawProjectors, must run before the next camera's call.
void GlRenderer::BuildItems(const Camera& camera, const glm::mat4& viewProj, const glm::vec3& eye) {
    mOpaque.clear();
    mTransparent.clear();
    Planes planes = FrustumPlanes(viewProj);
    std::uint32_t mask = camera.cullingMask();
    const Shader* replacement = camera.replacementShader();
    for (std::size_t i = 0; i < mObjects.size(); ++i) {
        FrameObject& o = mObjects[i];
        if (o.interfaceOwned || !(o.layerBit & mask) || !SphereVisible(planes, o.center, o.radius)) continue;
        const Material& m = o.renderer->material();
        ShaderKind kind = m.shader().kind();
        if (replacement) {
            // Only objects whose shader has the replacement's render type are drawn.
            if (m.shader().renderType() != replacement->renderType()) continue;
            // Only the shader kind is replaced; texture, colour and queue still come from the
            // object's own material.
            kind = replacement->kind();
        }
        o.drawn = true;
        DrawItem item{static_cast<int>(i), &m, kind, -1, glm::length(o.center - eye), m.renderQueue()};
        // The list follows the kind actually used, so a replacement can move an object from one
        // list to the other.
        if (Shader::Get(kind).isTransparent()) mTransparent.push_back(item);
        else mOpaque.push_back(item);
        ++mStats.objects;
    }
}

void GlRenderer::FillInstance(GlInstance& out, const FrameObject& object, const glm::vec4& color) const {
    std::memcpy(out.model, glm::value_ptr(object.model), sizeof out.model);
    std::memcpy(out.normal, glm::value_ptr(object.normal), sizeof out.normal);
    std::memcpy(out.color, glm::value_ptr(color), sizeof out.color);
}

// Sorts the items, cuts them into runs that one instanced call can draw, uploads all instances at
// once and then issues one draw per run. The order of `items` is changed in place.
void GlRenderer::DrawItems(std::vector<DrawItem>& items, const glm::mat4& viewProj, bool transparent) {
    if (items.empty()) return;
    // The texture and colour each item samples and multiplies by.
    auto textureOf = [&](const DrawItem& item) -> const Texture* {
        // These kinds sample no main texture. Returning null for them lets items with different
        // textures share a batch.
        if (item.kind == ShaderKind::ShadowCaster || item.kind == ShaderKind::LitColor) return nullptr;
        return item.material->mainTexture();
    };
    auto colorOf = [&](const DrawItem& item) {
        return item.kind == ShaderKind::ShadowCaster ? glm::vec4(1) : item.material->color();
    };
    auto gpuOf = [&](const DrawItem& item) { return mObjects[static_cast<std::size_t>(item.object)].gpu; };
    auto receives = [&](const DrawItem& item) {
        return IsLit(item.kind) && mObjects[static_cast<std::size_t>(item.object)].renderer->receiveShadows();
    };
    auto sameBatch = [&](const DrawItem& a, const DrawItem& b) {
        // Colour is absent because it travels with each instance. Everything compared here is
        // fixed for a whole draw call, so the first item can stand for its batch.
        return a.kind == b.kind && textureOf(a) == textureOf(b) && gpuOf(a) == gpuOf(b) && a.subMesh == b.subMesh &&
               receives(a) == receives(b);
    };
    if (transparent) {
        // Within a queue the farthest comes first, since blending needs what lies behind to be
        // there already: distances 3 and 9 are drawn as 9, 3. Only neighbours can share a batch,
        // so the order A, A, B, A takes three draws. The object index keeps ties from flickering
        // between frames.
        std::sort(items.begin(), items.end(), [&](const DrawItem& a, const DrawItem& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.object < b.object;
        });
    } else {
        // Within a queue, every property sameBatch compares is a sort key, which brings items that
        // can share a draw next to each other. A key added to one should be added to the other.
        std::sort(items.begin(), items.end(), [&](const DrawItem& a, const DrawItem& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.kind != b.kind) return a.kind < b.kind;
            // std::less gives a total order over unrelated pointers, which the plain operator does
            // not promise and std::sort needs.
            if (textureOf(a) != textureOf(b)) return std::less<const Texture*>()(textureOf(a), textureOf(b));
            if (gpuOf(a) != gpuOf(b)) return std::less<const GlMesh*>()(gpuOf(a), gpuOf(b));
            if (receives(a) != receives(b)) return receives(a);
            if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
            return a.object < b.object;
        });
    }

    auto all = [](const DrawItem&) { return true; };
    std::size_t base = BatchInstances(items, all, sameBatch, colorOf);
    for (const Batch& b : mBatches) {
        const DrawItem& first = items[b.firstItem];
        const FrameObject& o = mObjects[static_cast<std::size_t>(first.object)];
        ApplyState(first.kind);
        UseProgramFor(first.kind, viewProj);
        // Must follow UseProgramFor, which sets this uniform from the light alone; here the
        // batch's own receiveShadows setting is added.
        if (IsLit(first.kind)) glUniform1f(mPrograms.lit.shadowOn, mShadow.on && receives(first) ? 1.0f : 0.0f);
        BindTexture(kUnitMain, mResources.Get(textureOf(first)));
        SubMesh range = o.mesh->subMesh(first.subMesh);
        DrawBatch(b, o, range.indexStart, range.indexCount, base);
        ++mStats.batches;
    }
}

void GlRenderer::DrawBatch(const Batch& batch, const FrameObject& object, std::size_t indexStart,
                           std::size_t indexCount, std::size_t instanceBase) {
    glBindVertexArray(object.gpu->vao);
    // Attribute pointers capture the buffer bound at the time of the call, so the instance buffer
    // has to be bound first. The pointers are moved for each batch because these GL versions have
    // no base-instance draw.
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    GlResources::PointInstanceAttributes(instanceBase + batch.instanceOffset);
    // The start is passed in bytes: index 36 with 32-bit indices is offset 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                            BufferOffset(indexStart * sizeof(std::uint32_t)), static_cast<GLsizei>(batch.count));
    ++mStats.drawCalls;
    // A mesh range of 36 indices drawn 5 times counts as 12 * 5 = 60 triangles.
    mStats.triangles += static_cast<std::int64_t>(indexCount / 3 * batch.count);
}

// Draws the commands registered for one event of this camera. They are not tested against the
// culling mask or the frustum.
void GlRenderer::DrawCommandBuffers(const Camera& camera, int event, const glm::mat4& viewProj) {
    if (camera.commandBuffers().empty()) return;
    // Command-buffer draws get their own objects after the frame's, dropped afterwards.
    std::size_t frameObjects = mObjects.size();
    mScratchItems.clear();
    for (const auto& [when, buffer] : camera.commandBuffers()) {
        if (static_cast<int>(when) != event || !buffer) continue;
        for (const CommandBuffer::DrawRendererCommand& draw : buffer->draws()) {
            MeshRenderer* r = draw.renderer.Get();
            // A command may refer to a renderer that has since been destroyed, switched off with
            // its object or left without a mesh; such draws are skipped.
            if (!r || r->IsDestroying() || !r->gameObject().activeInHierarchy() || !r->mesh()) continue;
            const GlMesh* gpu = mResources.Get(*r->mesh());
            if (!gpu) continue;
            // Bounds and the drawn flag stay zero: DrawItems does not read them, and these entries
            // are gone before visibility is reported.
            FrameObject o{};
            o.renderer = r;
            o.mesh = r->mesh();
            o.gpu = gpu;
            o.model = r->transform().localToWorldMatrix();
            o.normal = glm::inverseTranspose(glm::mat3(o.model));
            o.layerBit = LayerBit(*r);
            mObjects.push_back(o);
            // Items hold an index, not a pointer, because push_back may move the whole array. The
            // distance is 0, as this path does not sort by it.
            mScratchItems.push_back({static_cast<int>(mObjects.size() - 1), draw.material,
                                     draw.material->shader().kind(), draw.subMeshIndex, 0,
                                     draw.material->renderQueue()});
        }
    }
    // Sorted by queue first, so opaque draws go before transparent ones.
    if (!mScratchItems.empty()) DrawItems(mScratchItems, viewProj, false);
    // Restores the gathered list, so later cameras and UpdateVisibility do not meet the temporary
    // entries.
    mObjects.resize(frameObjects);
}

// Redraws the opaque objects each projector reaches, blending its mask over them. It relies on
// mOpaque as BuildItems and DrawItems left it for the current camera.
void GlRenderer::DrawProjectors(Scene& scene, const glm::mat4& viewProj) {
    for (Projector* projector : RenderList<Projector>::All()) {
        if (!InScene(*projector, scene) || mOpaque.empty()) continue;
        const Material& m = projector->material();
        const Texture* mask = m.GetTexture("_ShadowTex");
        if (!mask) mask = m.mainTexture();
        if (!mask) continue;
        glm::mat4 toProjector = projector->WorldToProjectorMatrix();
        // The small minimums keep the divisions by halfBox below finite for a projector of zero
        // size or depth.
        float halfHeight = std::max(projector->orthographicSize(), 1e-4f);
        glm::vec3 halfBox(halfHeight * std::max(projector->aspectRatio(), 1e-4f), halfHeight,
                          std::max(projector->farClipPlane() - projector->nearClipPlane(), 1e-3f) * 0.5f);

        // Receivers whose bounding sphere reaches the projector's box.
        auto reached = [&](const DrawItem& item) {
            const FrameObject& o = mObjects[static_cast<std::size_t>(item.object)];
            if (o.layerBit & projector->ignoreLayers()) return false;
            // Projector space runs from 0 to 1, so subtracting 0.5 centres the box. The radius is
            // scaled by the box's full size per axis: with half sizes (2, 2, 5) and radius 1, the
            // limits are 0.75, 0.75 and 0.6. The test may accept a near miss, which only costs a
            // draw.
            glm::vec3 p = glm::vec3(toProjector * glm::vec4(o.center, 1)) - 0.5f;
            glm::vec3 reach = glm::vec3(0.5f) + glm::vec3(o.radius) / (2.0f * halfBox);
            return std::abs(p.x) <= reach.x && std::abs(p.y) <= reach.y && std::abs(p.z) <= reach.z;
        };
        auto sameMesh = [&](const DrawItem& a, const DrawItem& b) {
            return mObjects[static_cast<std::size_t>(a.object)].gpu == mObjects[static_cast<std::size_t>(b.object)].gpu &&
                   a.subMesh == b.subMesh;
        };
        auto white = [](const DrawItem&) { return glm::vec4(1); };
        std::size_t base = BatchInstances(mOpaque, reached, sameMesh, white);
        if (mBatches.empty()) continue;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        // The same surfaces are already in the depth buffer, so they are tested but not written
        // again.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the redrawn surface slightly towards the camera, so it wins the depth test against
        // its own first drawing instead of flickering with it.
        glPolygonOffset(-1.0f, -2.0f);
        glUseProgram(mPrograms.projector.id);
        // This path sets its program and state directly rather than through UseProgramFor and
        // ApplyState, so the record of the current program is updated by hand.
        mCurrentProgram = mPrograms.projector.id;
        glUniformMatrix4fv(mPrograms.projector.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(mPrograms.projector.projector, 1, GL_FALSE, glm::value_ptr(toProjector));
        glm::vec3 dir = glm::normalize(projector->transform().forward());
        glUniform3fv(mPrograms.projector.direction, 1, glm::value_ptr(dir));
        glUniform1f(mPrograms.projector.strength, std::clamp(m.GetFloat("_Strength", 1), 0.0f, 1.0f));
        // The colour is black, with only the material's alpha used, so the projection can darken
        // receivers but not tint them.
        glUniform4f(mPrograms.projector.color, 0, 0, 0, m.color().a);
        BindTexture(kUnitMain, mResources.Get(mask));
        for (const Batch& b : mBatches) {
            const DrawItem& first = mOpaque[b.firstItem];
            const FrameObject& o = mObjects[static_cast<std::size_t>(first.object)];
            SubMesh range = o.mesh->subMesh(first.subMesh);
            DrawBatch(b, o, range.indexStart, range.indexCount, base);
        }
        // ApplyState does not touch polygon offset, so leaving it on would shift every later draw.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// Tells gathered renderers whether any camera drew them, then finds renderers that still count as
// visible but can no longer be drawn. Without the second pass, one that was disabled or lost its
// mesh would stay visible for good.
void GlRenderer::UpdateVisibility(Scene& scene) {
    // Handlers may do anything but free objects (destroys wait for the frame's end).
    std::size_t count = mObjects.size();
    for (std::size_t i = 0; i < count && i < mObjects.size(); ++i)
        mObjects[i].renderer->UpdateVisibility(mObjects[i].drawn);
    const auto& all = RenderList<MeshRenderer>::All();
    // Walked by index with the size read each time, because a handler may add to or remove from
    // the list while it runs.
    for (std::size_t i = 0; i < all.size(); ++i) {
        MeshRenderer* r = all[i];
        if (!r->isVisible() || &r->gameObject().scene() != &scene) continue;
        bool gathered =
            !r->IsDestroying() && r->isActiveAndEnabled() && r->mesh() && !r->mesh()->data().indices.empty();
        if (!gathered) r->UpdateVisibility(false);
    }
}

// Each case sets blending, depth test, depth writes and culling in full, so batches can follow one
// another in any order without inheriting state.
void GlRenderer::ApplyState(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        break;
    case ShaderKind::UnlitTransparent:
    case ShaderKind::Text:
    case ShaderKind::ProjectorShadow:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5 gives
        // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        break;
    default:
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        break;
    }
}

// Uniforms are sent again on every call, as the view changes per camera and the light per frame.
// Every kind that is not lit shares the unlit program.
void GlRenderer::UseProgramFor(ShaderKind kind, const glm::mat4& viewProj) {
    if (IsLit(kind)) {
        const LitProgram& p = mPrograms.lit;
        glUseProgram(p.id);
        mCurrentProgram = p.id;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(mShadow.matrix));
        glUniform3fv(p.lightDir, 1, glm::value_ptr(mShadow.lightDir));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(mShadow.lightColor));
        glm::vec3 ambient(RenderSettings::ambientLight());
        glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
        glUniform1f(p.shadowOn, mShadow.on ? 1.0f : 0.0f);
        glUniform1f(p.shadowStrength, mShadow.strength);
        glUniform1f(p.shadowSoft, mShadow.soft ? 1.0f : 0.0f);
        // The size of one shadow map pixel in texture coordinates, for example 1/2048; 0 while no
        // shadow map has been made.
        float texel = mShadowSize > 0 ? 1.0f / static_cast<float>(mShadowSize) : 0.0f;
        glUniform2f(p.shadowTexel, texel, texel);
        return;
    }
    glUseProgram(mPrograms.unlit.id);
    mCurrentProgram = mPrograms.unlit.id;
    glUniformMatrix4fv(mPrograms.unlit.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
}

void GlRenderer::BindTexture(GLint unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    // Unit 0 is made active again because other code here, such as EnsureScaledTarget, calls
    // glBindTexture without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
}

std::size_t GlRenderer::UploadInstances(const GlInstance* data, std::size_t count) {
    return AppendToStreamBuffer(mInstanceBuffer, mInstanceUsed, mInstanceCapacity, data, count * sizeof(GlInstance));
}

// The GL names are made once and given new storage whenever the size changes. The default
// framebuffer is left bound, so callers must bind their target afterwards.
void GlRenderer::EnsureScaledTarget(int width, int height) {
    if (width == mScaledWidth && height == mScaledHeight && mScaledFramebuffer) return;
    if (!mScaledFramebuffer) {
        glGenFramebuffers(1, &mScaledFramebuffer);
        glGenTextures(1, &mScaledColor);
        glGenRenderbuffers(1, &mScaledDepth);
    }
    glBindTexture(GL_TEXTURE_2D, mScaledColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, mScaledDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, mScaledFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mScaledColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mScaledDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mScaledWidth = width;
    mScaledHeight = height;
}

void GlRenderer::Finish() {
    if (mReady) glFinish();
}

// Reads the back buffer at the size of the last rendered frame, so it has to run after Render and
// before the buffers are swapped. Returns false if nothing has been rendered or GL reports an
// error.
bool GlRenderer::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (!mReady || mLastWidth <= 0 || mLastHeight <= 0) return false;
    width = mLastWidth;
    height = mLastHeight;
    std::size_t row = static_cast<std::size_t>(width) * 4;
    mReadback.resize(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, which is what the `row` stride used for the copies assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, mReadback.data());
    // GL rows run bottom-up; pictures top-down. The window's alpha means nothing on screen.
    rgba.resize(mReadback.size());
    // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + row * static_cast<std::size_t>(y),
                    mReadback.data() + row * static_cast<std::size_t>(height - 1 - y), row);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

} // namespace engine::gl
