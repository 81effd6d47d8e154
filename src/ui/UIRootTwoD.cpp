/*
 * Builds the interface's object tree and places windows in it. Create makes the root, six canvases
 * and one orthographic camera, then hands that camera to each canvas as its model camera. Awake
 * claims the shared sInstance handle, OnDestroy gives it up, and Instance is how the rest of the
 * code reads it. SortWindow uses CanvasOf to pick a window's parent, while World2UIWorld goes from
 * scene point to screen point to Normal canvas point.
 */
#include "ui/UIRootTwoD.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/util/Util.h"

#include <array>
#include <glm/vec2.hpp>

namespace {

// Index i names the canvas stored through slots[i] in Create, so both lists must keep the same
// order.
constexpr std::array<const char*, kWindowTypeCount> kCanvasNames{"NormalCanvas", "ModalCanvas", "CoinCanvas",
                                                                 "ModalUpCoinCanvas", "TipCanvas", "SystemCanvas"};
constexpr int kUILayer = static_cast<int>(LayerEnums::UI);

} // namespace

UIRootTwoD* UIRootTwoD::Instance() {
    UIRootTwoD* root = sInstance.Get();
    // A root already being destroyed counts as none, so Create can build a new one while the old
    // one goes away.
    return root && !root->IsDestroying() ? root : nullptr;
}

void UIRootTwoD::Awake() {
    if (UIRootTwoD* existing = Instance(); existing && existing != this) {
        engine::Log::Error(" UIRoot2D Already Awaked !!! ");
        // The whole object goes, not just this component; sInstance still points to the first
        // root.
        engine::Destroy(gameObject());
        return;
    }
    sInstance = this;
}

void UIRootTwoD::OnDestroy() {
    // A rejected duplicate also ends up here; comparing ids keeps it from clearing the handle of
    // the root that stays.
    if (sInstance.id() == InstanceId()) sInstance = {};
}

UIRootTwoD& UIRootTwoD::Create() {
    if (UIRootTwoD* existing = Instance()) return *existing;
    engine::GameObject& rootObject = engine::GameObject::Create("UIRoot");
    rootObject.SetLayer(kUILayer);
    UIRootTwoD& root = rootObject.AddComponent<UIRootTwoD>();
    engine::Canvas** slots[kWindowTypeCount] = {&root.normalCanvas, &root.modalCanvas,      &root.coinCanvas,
                                                &root.modelUpCoinCanvas, &root.tipCanvas, &root.systemCanvas};
    for (int i = 0; i < kWindowTypeCount; ++i) {
        engine::GameObject& canvasObject = engine::GameObject::Create(kCanvasNames[static_cast<std::size_t>(i)]);
        canvasObject.SetLayer(kUILayer);
        canvasObject.transform().SetParent(&rootObject.transform(), false);
        engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
        // The list index sets the drawing order: slot 0 gets 0, slot 2 (coins) gets 20, slot 5
        // (system) gets 50.
        canvas.SetSortingOrder(i * kCanvasOrderStep);
        *slots[i] = &canvas;
    }
    // Draws the interface layer's 3D models; never with the scene cameras.
    engine::GameObject& cameraObject = engine::GameObject::Create("UICamera");
    cameraObject.transform().SetParent(&rootObject.transform(), false);
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetClearFlags(engine::CameraClearFlags::Depth);
    // The mask has one bit per layer, so an object under a canvas is drawn by this camera only if
    // its own layer is kUILayer.
    camera.SetCullingMask(1u << kUILayer);
    camera.SetDepth(100);
    camera.SetOrthographic(true);
    root.UICamera = &camera;
    // Each layer's 3D models (a showcase ball, a reward's model) draw over its canvas and under
    // the canvases above.
    for (engine::Canvas** slot : slots) (*slot)->SetModelCamera(&camera);
    return root;
}

engine::Canvas* UIRootTwoD::CanvasOf(WindowType winType) const {
    switch (winType) {
    case WindowType::Normal: return normalCanvas;
    case WindowType::Modal: return modalCanvas;
    case WindowType::Coins: return coinCanvas;
    case WindowType::ModalUpCoins: return modelUpCoinCanvas;
    case WindowType::Tips: return tipCanvas;
    case WindowType::System: return systemCanvas;
    }
    return nullptr;
}

void UIRootTwoD::SortWindow(engine::Transform& winTransform, WindowType winType) {
    engine::Canvas* canvas = CanvasOf(winType);
    if (!canvas) {
        // Shown rather than lost off every canvas.
        engine::Log::Error("window " + winTransform.gameObject().name() + " has window type " +
                           std::to_string(static_cast<int>(winType)) + "; placed on the Normal canvas");
        canvas = normalCanvas;
    }
    // Still null when the fields were never filled, as on a root not built by Create; the window
    // then keeps its parent.
    if (!canvas) return;
    winTransform.SetParent(&canvas->transform(), false);
    // Children are included, because a 3D model inside the window is picked by its own layer, not
    // its parent's.
    Util::SetLayerRecursively(winTransform.gameObject(), kUILayer);
}

glm::vec3 UIRootTwoD::World2UIWorld(const glm::vec3& pos) const {
    const engine::Camera* sceneCamera = engine::Camera::main();
    if (!sceneCamera || !normalCanvas) return glm::vec3(0);
    const glm::vec3 screen = sceneCamera->WorldToScreenPoint(pos);
    // A point at or behind the camera plane has no meaningful screen position. Callers also get
    // zero for a point at the canvas centre, so the result alone does not tell the two apart.
    if (screen.z <= 0) return glm::vec3(0);
    glm::vec2 local;
    if (!normalCanvas->rectTransform().ScreenPointToLocal(glm::vec2(screen), local)) return glm::vec3(0);
    return {local.x, local.y, 0};
}
