/*
 * Chooses the light values for the frame and, when both the light and the quality settings ask for
 * shadows, renders a depth map as seen from the light. PrepareLight resets mShadow, fills in
 * direction and colour, then hands over to RenderShadowMap, which fits a box around the lit
 * receivers and draws the casters into the texture kept by EnsureShadowMap. The matrix and the
 * `on` flag are written last, so each early return leaves the flag at its reset value. mObjects
 * and mCameras must already be filled for the frame, since the fitting reads both.
 */
#include "engine/render/gl/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlCulling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

// The directional light and its shadow map.

void GlRenderer::PrepareLight(Light* light) {
    mShadow = {};
    if (!light) {
        // Without a light, lit surfaces show their colour under the ambient light and a soft
        // light from above, so a bare scene still reads.
        mShadow.lightDir = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
        mShadow.lightColor = glm::vec3(0.55f);
        return;
    }
    mShadow.lightDir = light->direction();
    mShadow.lightColor = glm::vec3(light->color()) * light->intensity();
    ShadowQuality quality = QualitySettings::shadows();
    if (light->shadows() == LightShadows::None || quality == ShadowQuality::Disable) return;
    // The map is fitted to one camera that draws to the screen. A camera tagged MainCamera ends
    // the search; without one, the last screen camera in mCameras is kept.
    const Camera* view = nullptr;
    for (const Camera* c : mCameras)
        if (!c->targetTexture()) {
            view = c;
            if (c->gameObject().CompareTag("MainCamera")) break;
        }
    if (!view) return;
    // Soft edges need both sides to agree: a Soft light under any quality other than All gets hard
    // shadows.
    mShadow.soft = light->shadows() == LightShadows::Soft && quality == ShadowQuality::All;
    mShadow.strength = std::clamp(light->shadowStrength(), 0.0f, 1.0f);
    RenderShadowMap(*light, view);
}

void GlRenderer::RenderShadowMap(const Light& light, const Camera* view) {
    // Fit the map around the lit receivers the camera sees, within the shadow distance.
    glm::mat4 viewProj = view->projectionMatrix() * view->worldToCameraMatrix();
    Planes planes = FrustumPlanes(viewProj);
    glm::vec3 eye = view->transform().position();
    float maxDistance = QualitySettings::shadowDistance();
    std::uint32_t lightMask = light.cullingMask(), viewMask = view->cullingMask();
    bool any = false;
    Bounds fit;
    for (const FrameObject& o : mObjects) {
        const MeshRenderer& r = *o.renderer;
        if (o.interfaceOwned || !r.receiveShadows() || !IsLit(r.material().shader().kind())) continue;
        if (!(o.layerBit & lightMask) || !(o.layerBit & viewMask)) continue;
        if (!SphereVisible(planes, o.center, o.radius)) continue;
        // Measures to the near side of the bounding sphere: with a limit of 50, an object 60 away
        // with radius 15 still counts, because it begins at 45.
        if (glm::length(o.center - eye) - o.radius > maxDistance) continue;
        Bounds b{o.center, glm::vec3(o.radius)};
        // The first receiver replaces `fit` instead of being merged, so the default box does not
        // pull the result towards itself.
        if (!any) fit = b;
        else fit.Encapsulate(b);
        any = true;
    }
    if (!any) return;
    glm::vec3 center = fit.center;
    // Half the diagonal of the box, so extents of (3, 4, 12) give 13. A sphere of that radius
    // holds the box however the light is turned, unless the shadow distance caps it.
    float radius = std::min(glm::length(fit.extents), maxDistance);
    if (radius <= 1e-3f) return;

    glm::vec3 dir = light.direction();
    // lookAt needs an up vector that is not parallel to the view direction. A nearly vertical
    // light would make the cross product vanish, so z takes over from y.
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Casters between the light and the receivers lengthen the box towards the light.
    float back = radius;
    for (const FrameObject& o : mObjects)
        if (!o.interfaceOwned && o.renderer->castShadows() && (o.layerBit & lightMask))
            back = std::max(back, glm::dot(o.center - center, -dir) + o.radius);
    // Limits how far one distant caster can stretch the depth range, which would cost precision
    // for all the others. With radius 10 and distance 50, the box reaches at most 210 towards the
    // light.
    back = std::min(back, radius + 4 * maxDistance);

    int size = QualitySettings::shadowResolution();
    EnsureShadowMap(size);
    // Snap the centre to whole texels in the light's plane so the edges do not crawl as the
    // camera glides.
    glm::mat4 lightView = glm::lookAt(glm::vec3(0), dir, up);
    glm::vec3 lc = glm::vec3(lightView * glm::vec4(center, 1));
    // World size of one texel: radius 10 and 1000 texels give 0.02, so an x of 3.037 snaps to
    // 3.02. The grid keeps its spacing only while radius and size stay the same.
    float texel = 2 * radius / static_cast<float>(size);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    center = glm::vec3(glm::inverse(lightView) * glm::vec4(lc, 1));
    // The eye sits `back` units towards the light from the snapped centre. The far plane at back +
    // radius therefore ends one radius behind that centre.
    lightView = glm::lookAt(center - dir * back, center, up);
    glm::mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
    glm::mat4 lightViewProj = lightProj * lightView;
    Planes lightPlanes = FrustumPlanes(lightViewProj);

    mScratchItems.clear();
    for (std::size_t i = 0; i < mObjects.size(); ++i) {
        const FrameObject& o = mObjects[i];
        const Material& m = o.renderer->material();
        if (o.interfaceOwned || !o.renderer->castShadows() || !(o.layerBit & lightMask) || m.shader().isTransparent())
            continue;
        if (!SphereVisible(lightPlanes, o.center, o.radius)) continue;
        // The item's kind is Unlit whatever the material says, since the depth program draws all
        // casters alike. Its first value is the index into mObjects.
        mScratchItems.push_back({static_cast<int>(i), &m, ShaderKind::Unlit, -1, 0, 0});
    }
    // Puts objects with the same GPU mesh side by side, so that sameMesh can join them into one
    // batch.
    std::sort(mScratchItems.begin(), mScratchItems.end(), [&](const DrawItem& a, const DrawItem& b) {
        return mObjects[static_cast<std::size_t>(a.object)].gpu < mObjects[static_cast<std::size_t>(b.object)].gpu;
    });

    // Takes the shadow map off its sampling unit before it becomes the render target, because
    // reading and writing one texture at once is undefined in GL.
    BindTexture(kUnitShadowMap, mNoShadowTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, mShadowFramebuffer);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // A depth clear obeys the depth mask and the scissor box, so both are set before glClear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces are drawn, so open or single-sided meshes cast a shadow from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more on steep slopes, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(mPrograms.depth.id);
    // The program is bound directly here, so the cached id has to be brought into line with it.
    mCurrentProgram = mPrograms.depth.id;
    glUniformMatrix4fv(mPrograms.depth.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));

    // Casters draw their whole mesh, one batch per mesh.
    auto all = [](const DrawItem&) { return true; };
    auto sameMesh = [&](const DrawItem& a, const DrawItem& b) {
        return mObjects[static_cast<std::size_t>(a.object)].gpu == mObjects[static_cast<std::size_t>(b.object)].gpu;
    };
    auto white = [](const DrawItem&) { return glm::vec4(1); };
    std::size_t base = BatchInstances(mScratchItems, all, sameMesh, white);
    for (const Batch& b : mBatches) {
        const FrameObject& o = mObjects[static_cast<std::size_t>(mScratchItems[b.firstItem].object)];
        DrawBatch(b, o, 0, o.mesh->data().indices.size(), base);
    }
    mStats.shadowCasters = static_cast<int>(mScratchItems.size());
    // The framebuffer, viewport and culling stay as set for this pass, so whatever draws next must
    // set its own.
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Moves clip coordinates from -1..1 to the 0..1 of texture lookups and stored depth: -1
    // becomes 0, and 0 becomes 0.5.
    glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    mShadow.matrix = bias * lightViewProj;
    mShadow.on = true;
}

void GlRenderer::EnsureShadowMap(int size) {
    // The texture is remade only when the size changes; the framebuffer is created once and gets
    // the new texture attached.
    if (size == mShadowSize && mShadowTexture) return;
    if (mShadowTexture) glDeleteTextures(1, &mShadowTexture);
    if (!mShadowFramebuffer) glGenFramebuffers(1, &mShadowFramebuffer);
    glGenTextures(1, &mShadowTexture);
    glBindTexture(GL_TEXTURE_2D, mShadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of comparing a reference depth with the stored one, passing where
    // the reference is not farther. Together with linear filtering, neighbouring results are
    // blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, mShadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mShadowTexture, 0);
    // There is no colour attachment, so drawing and reading colour are both turned off for this
    // framebuffer.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mShadowSize = size;
}

} // namespace engine::gl
