/*
 * Runs a developer overlay of named commands, a permanent info line and optional per-mesh triangle
 * labels. Update measures the frame rate and runs commands by key, while OnGUI draws the overlay
 * and runs them by button, both reading the same command list. The triangle display works in two
 * halves: a routine refreshes the label map once a second, and OnGUI projects the stored positions
 * through the current camera on each drawing pass. Registering a command works in any
 * configuration; the developer test comes when one is about to run.
 */
#include "framework/debug/DebugMgr.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DevGui.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "framework/util/Format.h"
#include "framework/util/Util.h"

#include <algorithm>

namespace Tansy {

bool DebugMgr::IsDebug() { return engine::Application::isDeveloperConfig(); }

void DebugMgr::InitSingleton() {
    AddDebugMenu("60FPS", [] { engine::Application::SetTargetFrameRate(60); });
}

// Stores no key, so Update passes over the command and it runs only through RunMenu.
void DebugMgr::AddDebugMenu(std::string menuName, std::function<void()> action) {
    _menus.push_back({std::move(menuName), std::nullopt, std::move(action)});
}

void DebugMgr::AddDebugMenu(std::string menuName, std::string keyCode, std::function<void()> action) {
    _menus.push_back({std::move(menuName), std::move(keyCode), std::move(action)});
}

// Empty providers are refused here because ForeverText calls each stored one without testing it.
void DebugMgr::DebugForever(std::function<std::string()> func) {
    if (!IsDebug() || !func) return;
    mDebugInfoForever.push_back(std::move(func));
}

void DebugMgr::RunMenu(std::size_t index) {
    if (!IsDebug() || index >= _menus.size()) return;
    if (_menus[index].action) _menus[index].action();
}

std::string DebugMgr::ForeverText() const {
    std::string text;
    for (const auto& provider : mDebugInfoForever) text += provider();
    return text;
}

// Fills a column downwards before starting the next. At a screen height of 720, 720 / 70 gives 10
// rows, so index 12 lands in column 1, row 2, at x 240 and y 140. The minimum of one row keeps the
// division and remainder valid when the screen is shorter than a button or its height is negative.
DebugMgr::Rect DebugMgr::ButtonRect(std::size_t index, int screenHeight) {
    const std::size_t rows = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0, screenHeight) / static_cast<int>(height)));
    const float x = static_cast<float>(index / rows);
    const float y = static_cast<float>(index % rows);
    return {initPosX + width * x, initPosY + height * y, width, height};
}

// Size and colour follow the triangle count even when the text shows vertices. With the default
// settings 2500 triangles give a font size of 30 + 2.5 = 32.5 and the big-mesh colour, which
// starts at exactly 2000.
DebugMgr::TriangleLabel DebugMgr::LabelFor(int triangles, int vertices) const {
    const int shown = _IsShowVertex ? vertices : triangles;
    return {Util::ShortStr(static_cast<double>(shown)),
            static_cast<float>(mBaseFontSize) + static_cast<float>(triangles) / 1000.0f,
            triangles >= mBigThan ? mBigThanColor : mDefaultColor};
}

// The flag doubles as a guard: a second call while the display is on would otherwise start another
// routine and lose the handle of the first.
void DebugMgr::StartShowTriangles() {
    if (!IsDebug() || _IsShowTriangleNum) return;
    _IsShowTriangleNum = true;
    mTriangleRoutine = StartRoutine(ShowTrianglesEverySecond());
}

// The routine is stopped before the labels are cleared, so no later pass fills the map again.
void DebugMgr::StopShowTriangles() {
    if (mTriangleRoutine) StopRoutine(mTriangleRoutine);
    mTriangleRoutine = {};
    _IsShowTriangleNum = false;
    ClearTriangleLabels();
}

engine::Routine DebugMgr::ShowTrianglesEverySecond() {
    while (true) {
        ShowTriangles();
        co_await engine::RealSeconds(1);
    }
}

void DebugMgr::ShowTriangles() {
    const std::vector<engine::MeshRenderer*> renderers = gameObject().scene().FindObjectsOfType<engine::MeshRenderer>();
    // Every label gets the camera's own turn, as the camera manager turns floating texts.
    glm::quat facing{1, 0, 0, 0};
    // Without a source or a camera the identity rotation stays, and labels are still recorded.
    if (const engine::Camera* camera = sCameraSource ? sCameraSource() : nullptr)
        facing = Util::UpForwardQuat(camera->transform().up(), camera->transform().forward(), false);
    engine::Log::Info(Format("ShowTriangles meshFilters:{0}", renderers.size()));
    for (const engine::MeshRenderer* renderer : renderers) {
        const engine::Mesh* mesh = renderer->mesh();
        if (!mesh) {
            engine::Log::Warning("ShowTriangles no mesh:" + renderer->gameObject().name());
            continue;
        }
        std::uint64_t indices = 0;
        // A mesh without submeshes is counted through index -1; the loop below then runs zero
        // times, so nothing is counted twice.
        if (mesh->subMeshCount() == 0) indices = mesh->subMesh(-1).indexCount;
        for (int i = 0; i < mesh->subMeshCount(); ++i) indices += mesh->subMesh(i).indexCount;
        // Three indices make one triangle, so 36 indices count as 12.
        const MeshLabel label{LabelFor(static_cast<int>(indices / 3), static_cast<int>(mesh->vertexCount())),
                              renderer->transform().position(), facing};
        mLabels.insert_or_assign(renderer->gameObject().InstanceId(), label);
    }
    // The engine's meshes are all plain ones.
    engine::Log::Info("ShowTriangles skinnedMeshRenderers:0");
}

void DebugMgr::DrawTriangleLabels() {
    engine::Camera* camera = sCameraSource ? sCameraSource() : nullptr;
    if (!camera) return;
    const float screenHeight = static_cast<float>(engine::Screen::height());
    for (const auto& [id, mesh] : mLabels) {
        const glm::vec3 screen = camera->WorldToScreenPoint(mesh.position);
        if (screen.z <= 0) continue;  // behind the camera
        // A label turned toward the camera shows its face upright on the screen, which is how
        // the overlay draws it. Screen points count from the bottom left, the overlay from the
        // top left.
        engine::DevGui::Label({screen.x, screenHeight - screen.y, 200, 40}, mesh.label.text, mesh.label.color,
                              mesh.label.fontSize);
    }
}

void DebugMgr::Update() {
    if (!IsDebug()) return;
    UpdateFps();
    // Every command bound to a pressed key runs (a key may be bound to several), in order.
    // Indexing by position: a command may register further commands.
    for (std::size_t i = 0; i < _menus.size(); ++i) {
        // The key is tested first because a command without one has nothing to dereference.
        if (_menus[i].key && engine::Input::GetKeyDown(*_menus[i].key) && _menus[i].action) _menus[i].action();
    }
}

void DebugMgr::OnGUI() {
    if (!IsDebug() || !engine::DevGui::IsDrawing()) return;
    const float screenWidth = static_cast<float>(engine::Screen::width());
    const float screenHeight = static_cast<float>(engine::Screen::height());
    const std::string info = ForeverText();
    engine::DevGui::Label({initPosX, screenHeight - 40, screenWidth - initPosX, 40},
                          Format("FPS:{0:F1} ", fps) + info);
    // The overlay's own buttons sit at the top right, clear of the command grid.
    const glm::vec4 corner{screenWidth - 110, 0, 110, 50};
    // Closed and hidden look the same: only the info line above and this button are drawn. The
    // button resets both flags, since either one alone keeps the menu away.
    if (!isOpen || mIsHiden) {
        if (engine::DevGui::Button(corner, "Debug")) {
            isOpen = true;
            mIsHiden = false;
        }
        return;
    }
    if (_IsShowTriangleNum) DrawTriangleLabels();
    if (engine::DevGui::Button(corner, "Close")) isOpen = false;
    if (engine::DevGui::Button(corner + glm::vec4(0, 55, 0, 0), "Hide")) mIsHiden = true;
    if (engine::DevGui::Button(corner + glm::vec4(0, 110, 0, 0), "Triangles")) {
        if (_IsShowTriangleNum) StopShowTriangles();
        else StartShowTriangles();
    }
    for (std::size_t i = 0; i < _menus.size(); ++i) {
        const Rect r = ButtonRect(i, engine::Screen::height());
        // Goes through RunMenu, which checks the index and skips an empty action.
        if (engine::DevGui::Button({r.x, r.y, r.w, r.h}, _menus[i].name)) RunMenu(i);
    }
}

void DebugMgr::UpdateFps() {
    ++frames;
    const float now = engine::Time::unscaledTime();
    if (now - lastFrameTime >= frameUpdateInterval) {
        fps = static_cast<float>(frames) / (now - lastFrameTime);
        frames = 0;
        lastFrameTime = now;
    }
}

} // namespace Tansy
