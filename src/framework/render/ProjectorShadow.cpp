/*
 * Draws shadow casters into a texture with a dedicated camera and projects that texture back into
 * the scene. Start builds the texture, projector and camera once, and ApplyMode sets the camera up
 * for one of two ways of drawing: a replacement shader over whole layers, or a command buffer
 * listing chosen renderers. Update watches the public settings for changes and, in command-buffer
 * mode, rebuilds the list every frame. The camera and the projector must keep the same
 * orthographic size, or the shadow would not line up with its caster.
 */
#include "framework/render/ProjectorShadow.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "framework/render/RenderVis.h"

namespace Tansy {
namespace {

// Every renderer on `t` and below it.
void CollectRenderers(engine::Transform& t, std::vector<engine::MeshRenderer*>& out) {
    // Unlike CollectVis, this does not test whether objects are active, so renderers on inactive
    // children are collected too.
    for (engine::MeshRenderer* r : t.gameObject().GetComponents<engine::MeshRenderer>()) out.push_back(r);
    for (engine::Transform* child : t.children()) CollectRenderers(*child, out);
}

void CollectVis(engine::Transform& t, std::vector<RenderVis*>& out) {
    // An inactive object ends the walk for its whole branch, so no marks below it are gathered.
    if (!t.gameObject().activeInHierarchy()) return;
    for (RenderVis* v : t.gameObject().GetComponents<RenderVis>()) out.push_back(v);
    for (engine::Transform* child : t.children()) CollectVis(*child, out);
}

} // namespace

ProjectorShadow::ProjectorShadow() = default;

ProjectorShadow::~ProjectorShadow() {
    // The camera was given a raw pointer to the command buffer, so it is detached here, before the
    // members that own the buffer are destroyed. The camera is null when Start never ran.
    if (mShadowCam) mShadowCam->RemoveAllCommandBuffers();
}

void ProjectorShadow::Start() {
    engine::Log::Info("ProjectShadow Start");
    // The texture size is read only here, so changing mRenderTexSize after Start has no effect.
    mShadowRT = std::make_unique<engine::RenderTexture>(mRenderTexSize, mRenderTexSize, 0, engine::TextureFormat::R8,
                                                        "ShadowRT");
    mShadowRT->SetFilterMode(engine::FilterMode::Bilinear);
    mShadowRT->SetWrapMode(engine::TextureWrapMode::Clamp);

    mProjector = gameObject().GetComponent<engine::Projector>();
    if (!mProjector) mProjector = &gameObject().AddComponent<engine::Projector>();
    mProjector->SetOrthographicSize(ProjectorSize);
    mProjector->SetIgnoreLayers(mLayerIgnoreReceiver);
    mProjector->material().SetTexture("_ShadowTex", mShadowRT.get());

    mShadowCam = &gameObject().AddComponent<engine::Camera>();
    mShadowCam->SetClearFlags(engine::CameraClearFlags::SolidColor);
    mShadowCam->SetBackgroundColor({0, 0, 0, 1});
    mShadowCam->SetOrthographic(true);
    mShadowCam->SetOrthographicSize(ProjectorSize);
    mShadowCam->SetDepth(-100);
    // The projector has to exist before this point, because the camera copies its clip planes so
    // that both cover the same depth range.
    mShadowCam->SetNearClipPlane(mProjector->nearClipPlane());
    mShadowCam->SetFarClipPlane(mProjector->farClipPlane());
    mShadowCam->SetTargetTexture(mShadowRT.get());
    // These copies record what has been applied; Update compares the public fields with them, and
    // ApplyMode reads mUseCommandBuf, so they are set before it is called.
    mProjectorSize = ProjectorSize;
    mUseCommandBuf = UseCommandBuf;
    mStarted = true;
    ApplyMode();
}

void ProjectorShadow::ApplyMode() {
    const engine::Shader& shader = replaceshader ? *replaceshader : engine::Shader::Get(engine::ShaderKind::ShadowCaster);
    if (!mUseCommandBuf) {
        mShadowCam->RemoveAllCommandBuffers();
        mShadowCam->SetCullingMask(mLayerCaster);
        mShadowCam->SetReplacementShader(&shader, "RenderType");
        return;
    }
    mShadowCam->ResetReplacementShader();
    // An empty mask keeps the camera from drawing any layer itself, leaving only what the command
    // buffer lists.
    mShadowCam->SetCullingMask(0);
    // The old buffer is detached before it is released and replaced, so the camera is not left
    // pointing at a destroyed one.
    mShadowCam->RemoveAllCommandBuffers();
    if (mCommandBuf) mCommandBuf->Release();
    mCommandBuf = std::make_unique<engine::CommandBuffer>();
    mShadowCam->AddCommandBuffer(engine::CameraEvent::BeforeImageEffectsOpaque, mCommandBuf.get());
    // The material is made once and kept, so a later change of replaceshader affects only the
    // replacement-shader mode, and there from the next switch into it.
    if (!mReplaceMat) mReplaceMat = std::make_unique<engine::Material>(shader);
}

void ProjectorShadow::Update() {
    if (!mStarted) return;
    mShadowCam->SetEnabled(UseShadow);
    mProjector->SetEnabled(UseShadow);
    // While the shadow is off, changes to size or mode wait; the comparisons below pick them up
    // once it is on again.
    if (!UseShadow) return;
    if (ProjectorSize != mProjectorSize) {
        mProjectorSize = ProjectorSize;
        mProjector->SetOrthographicSize(ProjectorSize);
        mShadowCam->SetOrthographicSize(ProjectorSize);
    }
    if (UseCommandBuf != mUseCommandBuf) {
        mUseCommandBuf = UseCommandBuf;
        // Switching comes before the refill, so a newly created buffer is filled in the same
        // frame.
        ApplyMode();
    }
    if (mUseCommandBuf) RefillCommandBuffer();
}

void ProjectorShadow::RefillCommandBuffer() {
    // Clearing before the null check means that removing the render target also removes the
    // previous frame's draws.
    mCommandBuf->Clear();
    if (!mRenderTarget) return;
    // The lists keep their storage between frames.
    mCasters.clear();
    CollectVis(*mRenderTarget, mCasters);
    for (RenderVis* vis : mCasters) {
        // The list is emptied for each caster because its renderers are drawn with that caster's
        // own sub-mesh index.
        mRenderers.clear();
        CollectRenderers(vis->transform(), mRenderers);
        for (engine::MeshRenderer* r : mRenderers) mCommandBuf->DrawRenderer(r, mReplaceMat.get(), vis->mSubmeshIndex);
    }
}

} // namespace Tansy
