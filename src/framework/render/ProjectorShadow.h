#pragma once

#include "framework/singleton/SXSingletonBehaviour.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class CommandBuffer;
class Material;
class MeshRenderer;
class Projector;
class RenderTexture;
class Shader;
class Transform;
} // namespace engine

namespace Tansy {

class RenderVis;

// A cheap shadow: the casters' silhouettes are drawn from above into one 8-bit texture by a
// dedicated orthographic camera, and a projector lays that texture onto the ground.
class ProjectorShadow : public SXSingletonBehaviour<ProjectorShadow> {
public:
    ProjectorShadow();
    ~ProjectorShadow() override;

    bool UseShadow = true;
    float ProjectorSize = 23;
    int mRenderTexSize = 2048;
    std::uint32_t mLayerCaster = 0;          // layers drawn in replacement-shader mode
    std::uint32_t mLayerIgnoreReceiver = 0;  // layers the shadow does not fall on
    engine::Transform* mRenderTarget = nullptr;  // root of the casters in command-buffer mode
    bool UseCommandBuf = true;
    const engine::Shader* replaceshader = nullptr;  // null: the engine's silhouette shader

    engine::Camera* ShadowCamera() const { return mShadowCam; }
    engine::Projector* ShadowProjector() const { return mProjector; }
    engine::RenderTexture* ShadowTexture() const { return mShadowRT.get(); }
    engine::CommandBuffer* CommandBuffer() const { return mCommandBuf.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void ApplyMode();
    void RefillCommandBuffer();

    engine::Projector* mProjector = nullptr;
    engine::Camera* mShadowCam = nullptr;
    std::unique_ptr<engine::RenderTexture> mShadowRT;
    std::unique_ptr<engine::CommandBuffer> mCommandBuf;
    std::unique_ptr<engine::Material> mReplaceMat;
    std::vector<RenderVis*> mCasters;
    std::vector<engine::MeshRenderer*> mRenderers;
    float mProjectorSize = 0;
    bool mUseCommandBuf = true;
    bool mStarted = false;
};

} // namespace Tansy
