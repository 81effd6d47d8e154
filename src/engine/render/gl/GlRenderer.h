#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/ScreenBatch.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlFrameTimer.h"
#include "engine/render/gl/GlPrograms.h"
#include "engine/render/gl/GlResources.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Camera;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Projector;
class Scene;
class Texture;
} // namespace engine

namespace engine::gl {

// The OpenGL 3.3 core / OpenGL ES 3.0 renderer. A frame: refresh what changed on the CPU, the
// directional light's shadow map, then every camera (render-texture cameras first, then by
// depth): clear, background picture, opaque batches, command buffers, projectors, transparent
// batches, particles; then the screen passes. Scene meshes that share shader, texture and mesh
// are drawn as one instanced call whatever their colours. Scratch storage is kept between
// frames, so a steady scene allocates nothing.
class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current context. False with the reason in *error.
    bool Init(bool gles, std::string* error);
    // The context is about to be destroyed, which frees every GL object in it: the renderer
    // forgets its objects instead of deleting them one by one (deleting textures the last frame
    // still reads makes a software driver wait for that frame). Draws nothing afterwards.
    void AbandonContext();
    void Render(Scene& scene, int width, int height) override;
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override;
    std::string DeviceName() const override { return mDeviceName; }
    void Finish() override;
    std::string DeviceVersion() const { return mDeviceVersion; }
    bool timerQueriesSupported() const { return mTimer.supported(); }

private:
    // A renderer as placed this frame.
    struct FrameObject {
        MeshRenderer* renderer;
        const Mesh* mesh;
        const GlMesh* gpu;
        glm::mat4 model;
        glm::mat3 normal;
        glm::vec3 center;  // world bounding sphere
        float radius;
        std::uint32_t layerBit;
        bool drawn;
        bool interfaceOwned;  // a window's model: drawn with its canvas, never by scene cameras
    };
    // One object to draw with one material in one camera.
    struct DrawItem {
        int object;
        const Material* material;
        ShaderKind kind;  // the material's, or the camera's replacement
        int subMesh;
        float distance;  // from the camera, for transparent order
        int queue;
    };
    struct Batch {
        std::size_t firstItem;
        std::size_t count;
        std::size_t instanceOffset;  // bytes into the instance buffer
    };
    struct ShadowState {
        bool on = false;
        bool soft = false;
        float strength = 0;
        glm::mat4 matrix{1};
        glm::vec3 lightDir{0, -1, 0};
        glm::vec3 lightColor{1};
    };

    void GatherObjects(Scene& scene);
    void GatherCameras(Scene& scene);
    Light* FindLight(Scene& scene);
    void PrepareLight(Light* light);
    void RenderShadowMap(const Light& light, const Camera* viewCamera);
    void RenderCamera(Scene& scene, Camera& camera, int screenWidth, int screenHeight);
    void BuildItems(const Camera& camera, const glm::mat4& viewProj, const glm::vec3& eye);
    void DrawItems(std::vector<DrawItem>& items, const glm::mat4& viewProj, bool transparent);
    void DrawCommandBuffers(const Camera& camera, int event, const glm::mat4& viewProj);
    void DrawProjectors(Scene& scene, const glm::mat4& viewProj);
    void DrawParticles(Scene& scene, const Camera& camera, const glm::mat4& viewProj);
    void DrawBackground(const Texture& texture, const glm::vec4& viewport);
    void DrawScreenPasses(int width, int height);
    // The screen batch's quads into the stream buffer; their byte offset.
    std::size_t UploadScreenQuads();
    // Framebuffer, viewport, blending and program of the screen quads.
    void BeginScreenState(int width, int height);
    void DrawSceneInsert(const ScreenBatch::SceneInsert& insert, int width, int height);
    void UpdateVisibility(Scene& scene);

    void UseProgramFor(ShaderKind kind, const glm::mat4& viewProj);
    void ApplyState(ShaderKind kind);
    void FillInstance(GlInstance& out, const FrameObject& object, const glm::vec4& color) const;
    // The one instanced-batching routine of the scene passes: one instance per item that
    // `accept`s, in order, coloured by `color`; consecutive accepted items for which
    // `same(first of the batch, item)` holds share a batch in mBatches. Uploads the instances and
    // returns their byte offset in the instance buffer (nothing is uploaded without a batch).
    template <class Accept, class Same, class Color>
    std::size_t BatchInstances(const std::vector<DrawItem>& items, Accept accept, Same same, Color color);
    // One instanced draw of a batch: `indexCount` indices from `indexStart` of the object's mesh.
    void DrawBatch(const Batch& batch, const FrameObject& object, std::size_t indexStart, std::size_t indexCount,
                   std::size_t instanceBase);
    std::size_t UploadInstances(const GlInstance* data, std::size_t count);
    std::size_t UploadStream(const GlVertex* data, std::size_t count);
    // Appends `bytes` to a per-frame streaming buffer (a new, larger store when it is full) and
    // returns their byte offset; leaves the buffer bound.
    static std::size_t AppendToStreamBuffer(GLuint buffer, std::size_t& used, std::size_t& capacity,
                                            const void* data, std::size_t bytes);
    void EnsureQuadIndices(std::size_t quads);
    void EnsureShadowMap(int size);
    void EnsureScaledTarget(int width, int height);
    void BindTexture(GLint unit, GLuint texture);
    void DrawStream(std::size_t vertexOffsetBytes, std::size_t quads);

    bool mReady = false;
    bool mGles = false;
    std::string mDeviceName;
    std::string mDeviceVersion;
    GlPrograms mPrograms;
    GlResources mResources;
    GlFrameTimer mTimer;
    std::uint64_t mFrame = 0;
    int mLastWidth = 0;
    int mLastHeight = 0;
    std::chrono::steady_clock::time_point mLastFrameStart{};

    GLuint mInstanceBuffer = 0;
    std::size_t mInstanceCapacity = 0;  // bytes
    std::size_t mInstanceUsed = 0;
    GLuint mStreamBuffer = 0;
    std::size_t mStreamCapacity = 0;
    std::size_t mStreamUsed = 0;
    GLuint mStreamVao = 0;
    GLuint mQuadIndexBuffer = 0;
    std::size_t mQuadCapacity = 0;

    GLuint mShadowTexture = 0;
    GLuint mShadowFramebuffer = 0;
    int mShadowSize = 0;
    GLuint mNoShadowTexture = 0;  // 1 × 1 depth 1: bound when shadows are off
    ShadowState mShadow;

    GLuint mScaledFramebuffer = 0;
    GLuint mScaledColor = 0;
    GLuint mScaledDepth = 0;
    int mScaledWidth = 0;
    int mScaledHeight = 0;
    GLuint mScreenTarget = 0;  // framebuffer screen cameras draw into this frame
    float mScreenScaleX = 1;
    float mScreenScaleY = 1;

    GLuint mCurrentProgram = 0;
    std::vector<FrameObject> mObjects;
    std::vector<Camera*> mCameras;
    std::vector<DrawItem> mOpaque;
    std::vector<DrawItem> mTransparent;
    std::vector<DrawItem> mScratchItems;
    std::vector<Batch> mBatches;
    std::vector<GlInstance> mInstances;
    std::vector<GlVertex> mStream;
    std::vector<ParticleSystem*> mParticleOrder;
    std::vector<ScreenPass*> mPasses;
    ScreenBatch mScreenBatch;
    std::vector<std::uint8_t> mReadback;
};

template <class Accept, class Same, class Color>
std::size_t GlRenderer::BatchInstances(const std::vector<DrawItem>& items, Accept accept, Same same, Color color) {
    mInstances.clear();
    mBatches.clear();
    const DrawItem* first = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!accept(item)) continue;
        if (!first || !same(*first, item)) {
            mBatches.push_back({i, 0, mInstances.size() * sizeof(GlInstance)});
            first = &item;
        }
        ++mBatches.back().count;
        mInstances.emplace_back();
        FillInstance(mInstances.back(), mObjects[static_cast<std::size_t>(item.object)], color(item));
    }
    return mBatches.empty() ? 0 : UploadInstances(mInstances.data(), mInstances.size());
}

} // namespace engine::gl
