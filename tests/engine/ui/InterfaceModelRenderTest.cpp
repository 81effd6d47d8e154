#include "engine/render/OffscreenFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/geometry/MeshBuilders.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/RectTransform.h"

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

struct InterfacePass : ScreenPass {
    void DrawScreen(ScreenBatch& batch) override { DrawInterface(batch); }
};

GameObject& Node(Scene& scene, GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return o;
}

bool Near(const glm::vec4& a, const glm::vec4& b) { return glm::length(glm::vec3(a - b)) < 0.08f; }

// The screen pixel of a canvas point.
glm::vec2 Px(const Canvas& canvas, glm::vec2 p) { return ApplyAffine(canvas.LocalToScreen(), p); }

using InterfaceModelRenderTest = OffscreenTest;

// A window's 3D model draws over its own canvas, under the canvases above, where its interface
// parent is laid out; the interface camera never draws with the scene.
TEST_F(InterfaceModelRenderTest, ModelsDrawOverTheirCanvasAndUnderLaterOnes) {
    const glm::vec4 kGreen{0, 0.6f, 0, 1}, kNavy{0.1f, 0.1f, 0.4f, 1}, kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};
    Scene scene;
    GameObject& sceneCamera = scene.CreateObject("Main Camera");
    auto& cam = sceneCamera.AddComponent<Camera>();
    cam.SetBackgroundColor(kGreen);
    // Sees every layer, and looks straight at where the model's raw transform would put it: the
    // model still belongs to its canvas alone.
    sceneCamera.transform().SetPosition({-200, 0, -500});

    GameObject& uiCameraObject = scene.CreateObject("UICamera");
    auto& uiCamera = uiCameraObject.AddComponent<Camera>();
    uiCamera.SetCullingMask(1u << Canvas::kInterfaceLayer);
    uiCamera.SetBackgroundColor({1, 0, 1, 1});  // would flood the screen if drawn as a scene camera

    GameObject& lowerObject = scene.CreateObject("Lower");
    Canvas& lower = lowerObject.AddComponent<Canvas>();
    lower.SetModelCamera(&uiCamera);
    Node(scene, lowerObject, "panel", {0, 0}, {800, 800}).AddComponent<Image>().SetColor(kNavy);
    // The slot sits left of the centre by 200 units (100 pixels on the 540-pixel screen).
    GameObject& slot = Node(scene, lowerObject, "slot", {-200, 0}, {300, 300});
    auto mesh = std::make_unique<Mesh>(BuildBox({240, 240, 240}), "Box");
    GameObject& model = scene.CreateObject("model");
    model.transform().SetParent(&slot.transform(), false);
    model.SetLayer(Canvas::kInterfaceLayer);
    model.AddComponent<MeshRenderer>(mesh.get(), Material(ShaderKind::Unlit, kRed));

    GameObject& upperObject = scene.CreateObject("Upper");
    upperObject.AddComponent<Canvas>().SetSortingOrder(1);
    // Covers the screen's right of x = 170 px (canvas x -200): the model's right half.
    auto& cover = Node(scene, upperObject, "cover", {0, 0}, {0, 400}).AddComponent<Image>();
    cover.SetColor(kWhite);
    auto& coverRect = cover.rectTransform();
    coverRect.SetAnchors({0, 0.5f}, {1, 0.5f});
    coverRect.SetOffsets({340, -200}, {0, 200});

    InterfacePass pass;
    ScreenPass::Add(&pass);
    Frame(scene);
    ScreenPass::Remove(&pass);
    // GYRELL_SHOT_DIR keeps the picture for a look.
    if (const char* dir = std::getenv("GYRELL_SHOT_DIR"))
        WritePngFile(std::filesystem::path(dir) / "interface_model.png", width, height, pixels.data());

    glm::vec2 centre = Px(lower, {-200, 0});
    EXPECT_TRUE(Near(At(centre.x - 30, centre.y), kRed)) << "the model over its own canvas";
    EXPECT_TRUE(Near(At(centre.x + 30, centre.y), kWhite)) << "the upper canvas over the model";
    EXPECT_TRUE(Near(At(centre.x - 30, centre.y + 90), kNavy)) << "the panel round the model";
    EXPECT_TRUE(Near(At(5, 5), kGreen)) << "the scene camera's background, not the interface camera's";
    EXPECT_EQ(platform->renderer().stats().objects, 1) << "drawn once, by its canvas";
}

} // namespace
