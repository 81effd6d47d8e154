#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Camera;
class Texture;
class Transform;

struct ScreenVertex {
    glm::vec2 position;  // screen pixels, origin bottom-left
    glm::vec2 uv;
    glm::vec4 color;
    // 0: the texture multiplies the colour. Above 0: the texture's alpha is a distance field
    // (distance-field text) and the colour shows where it reaches this value, smoothly over a
    // pixel; lower values draw the shape fatter (outlines).
    float distanceEdge = 0;
};

// Flat quads drawn over the scene after every camera, in the order they were added (later ones
// on top), alpha-blended, without depth. The interface toolkit fills it through a ScreenPass.
// Storage is kept between frames, so a steady interface allocates nothing.
class ScreenBatch {
public:
    // A run of quads with one texture and one clip rectangle: one draw call.
    struct Run {
        const Texture* texture;  // null: plain colour
        glm::vec4 clip;          // x, y, width, height in pixels; used when clipped
        bool clipped;
        std::uint32_t firstQuad;
        std::uint32_t quadCount;
    };

    void Clear();
    // Corners in the order bottom-left, bottom-right, top-right, top-left; texture borrowed for
    // the frame (null for plain colour). Colours multiply the texture.
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                 const Texture* texture, float distanceEdge = 0);
    // An axis-aligned rectangle x, y, width, height; uvRect is u, v, width, height.
    void AddRect(const glm::vec4& rect, const glm::vec4& color, const Texture* texture = nullptr,
                 const glm::vec4& uvRect = {0, 0, 1, 1});
    // Clips what is added until the matching PopClip to a pixel rectangle, inside any clip
    // already pushed (scroll areas, masks).
    void PushClip(const glm::vec4& rect);
    void PopClip();

    // 3D objects drawn between the quads: when the renderer reaches this point of the batch it
    // clears depth and draws the mesh renderers below `root` on the camera's layers, each placed
    // by `placement` (world matrix of the object) and projected by viewProj; quads added later
    // draw over them. Headless runs draw nothing, as for quads.
    struct SceneInsert {
        const Camera* camera;    // its culling mask picks the layers
        const Transform* root;   // only objects below it (itself included)
        glm::mat4 viewProj;      // from the placement's space to clip space
        glm::mat4 (*placement)(const Transform&);
        std::uint32_t beforeRun;  // index of the first run drawn after the objects
    };
    void AddSceneInsert(const Camera& camera, const Transform& root, const glm::mat4& viewProj,
                        glm::mat4 (*placement)(const Transform&));

    const std::vector<ScreenVertex>& vertices() const { return mVertices; }  // four per quad
    const std::vector<Run>& runs() const { return mRuns; }
    const std::vector<SceneInsert>& sceneInserts() const { return mInserts; }
    std::size_t quadCount() const { return mVertices.size() / 4; }

private:
    std::vector<ScreenVertex> mVertices;
    std::vector<Run> mRuns;
    std::vector<glm::vec4> mClips;
    std::vector<SceneInsert> mInserts;
    bool mBreakRun = false;  // the next quad starts a run (an insert came between)
};

// Something that draws on the screen each rendered frame, after the scene cameras: the
// interface canvases, developer overlays. Passes run in increasing order, then in the order
// they were added. Only rendered frames call them; headless runs never do.
class ScreenPass {
public:
    virtual ~ScreenPass();
    virtual void DrawScreen(ScreenBatch& batch) = 0;

    // Borrowed: a pass removes itself before it dies (the destructor does it too).
    static void Add(ScreenPass* pass, int order = 0);
    static void Remove(ScreenPass* pass);
    // Every pass, in drawing order.
    static const std::vector<ScreenPass*>& All();
};

} // namespace engine
