#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace engine {

class Camera;
class Graphic;
class RectTransform;
class ScreenBatch;
class Transform;

// Margins of the screen that interface rectangles keep clear of (notches, rounded corners,
// system bars), in pixels.
struct SafeMargins {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// A screen-space interface layer: the root of a tree of RectTransforms drawn over the scene.
// Canvases draw in increasing sortingOrder (equal orders in the order they were created), each
// one's tree in sibling order, so a later canvas and a later sibling draw on top and take the
// pointer first.
//
// Scaling: the canvas is laid out for a portrait reference of 1080 × 1920 units and scaled to
// the screen by matching its width, so a 540 × 960 window and a 1080 × 1920 phone show the same
// layout. A screen wider than the reference's proportions (a tablet, a landscape desktop window)
// matches the height instead, so nothing falls off the bottom; the canvas then has more than
// 1080 units of width and stretched layouts use them. The canvas covers the screen less the
// safe margins.
//
// Its own RectTransform is placed by the canvas (added when missing); a canvas under another
// object ignores where that object is.
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;
    // The layer of 3D objects shown in windows (a showcase ball, a reward's model).
    static constexpr int kInterfaceLayer = 5;

    // One graphic as the last layout pass found it.
    struct DrawItem {
        Graphic* graphic;
        glm::mat3 toScreen;  // the graphic's units to screen pixels
        Rect rect;           // the graphic's rectangle in its units
        Rect clip;           // screen pixels, when clipped
        float alpha;         // product of the canvas groups above it
        bool clipped;
        bool blocksRaycasts; // false under a canvas group that lets the pointer through
    };

    Canvas();
    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    int sortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order);
    // Screen pixels per canvas unit, for the current screen size and margins.
    float scaleFactor() const;
    // The screen area the canvas covers, pixels.
    Rect pixelRect() const;
    // The canvas's size in its own units.
    glm::vec2 size() const;
    // From the canvas's units (origin at its centre) to screen pixels.
    glm::mat3 LocalToScreen() const;
    RectTransform& rectTransform() const { return *mRect; }

    // The camera that shows this canvas's 3D objects: mesh renderers below the canvas on the
    // camera's layers draw right after the canvas's own graphics, over them and under later
    // canvases, placed where their interface parents are laid out (InterfacePlacement). The
    // camera becomes an interface camera (never drawn with the scene). Null: none.
    void SetModelCamera(Camera* camera);
    Camera* modelCamera() const;
    // From canvas units (and depth) to clip space, for the canvas's 3D objects.
    glm::mat4 ModelViewProjection() const;
    // The last layout found 3D objects for the model camera below the canvas.
    bool hasModels() const { return mHasModels; }
    // The enabled canvas above `object` whose model camera shows it (its layer is among the
    // camera's), or null. Such an object lives in the canvas's units, so only that canvas draws
    // it, whatever the scene cameras' layers.
    static Canvas* ModelCanvasOf(const GameObject& object);

    // Lays out the tree: layout groups place their children, and every active graphic is
    // listed with its placement, alpha and clip. The event system runs it before routing the
    // pointer and the interface pass before drawing; call it after changing a tree by hand
    // when reading drawItems().
    void Rebuild();
    const std::vector<DrawItem>& drawItems() const { return mItems; }
    // The topmost graphic that takes the pointer at a screen point, from the last layout.
    const DrawItem* Raycast(glm::vec2 screen) const;
    // Adds the listed graphics to the batch. Returns the number of draw calls they started.
    int Draw(ScreenBatch& batch) const;

    // Enabled canvases on active objects, in drawing order.
    static const std::vector<Canvas*>& AllInDrawOrder();
    // Forgets every canvas's last layout. The runtime calls it at the end of each frame, before
    // destroyed objects are freed, so no list outlives the graphics it names.
    static void ForgetLayouts();
    static void SetSafeMargins(const SafeMargins& margins) { sMargins = margins; }
    static const SafeMargins& safeMargins() { return sMargins; }

private:
    struct GroupState {
        float alpha;
        bool blocksRaycasts;
    };
    void Visit(Transform& node, const glm::mat3& parentToScreen, const Rect& parentRect, GroupState group,
               bool clipped, const Rect& clip);

    RectTransform* mRect = nullptr;
    int mSortingOrder = 0;
    std::uint64_t mCreation = 0;
    std::vector<DrawItem> mItems;
    std::uint64_t mModelCamera = 0;  // instance id: the camera may go first
    std::uint32_t mModelMask = 0;    // the camera's layers, during a layout
    bool mHasModels = false;
    static inline SafeMargins sMargins{};
};

} // namespace engine
