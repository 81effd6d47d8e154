#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "ui/WindowType.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Canvas;
class Transform;
}

// The root of the 2D interface: one canvas per window layer, drawn in WindowType order
// (Normal lowest, System on top), and the interface camera that draws the 3D models shown in
// windows (objects on the UI layer). Windows are parented under the canvas of their type.
class UIRootTwoD : public engine::Component {
public:
    engine::Canvas* normalCanvas = nullptr;
    engine::Canvas* modalCanvas = nullptr;
    engine::Canvas* coinCanvas = nullptr;
    engine::Canvas* modelUpCoinCanvas = nullptr;
    engine::Canvas* tipCanvas = nullptr;
    engine::Canvas* systemCanvas = nullptr;
    engine::Camera* UICamera = nullptr;

    // The one root of the scene, or null.
    static UIRootTwoD* Instance();

    // Builds a root object "UIRoot" with the six canvases and the interface camera in the
    // current scene, or returns the one there is.
    static UIRootTwoD& Create();

    // The canvas of a window type; null for a value outside the enumeration.
    engine::Canvas* CanvasOf(WindowType winType) const;
    // Moves the window under the canvas of its type, keeping its local placement. A type
    // outside the enumeration is logged and shown on the Normal canvas.
    void SortWindow(engine::Transform& winTransform, WindowType winType);
    // Where a world point of the scene shows on the Normal canvas, in its units (origin at its
    // centre), for effects that fly from the scene to the interface; zero when the point is not
    // in front of the main camera.
    glm::vec3 World2UIWorld(const glm::vec3& pos) const;

    // Sorting orders of the layer canvases: WindowType × kCanvasOrderStep.
    static constexpr int kCanvasOrderStep = 10;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Handle<UIRootTwoD> sInstance;
};
