#include "engine/ui/InterfaceSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Script.h"
#include "engine/render/ScreenBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

InterfaceFrameStats& Stats() {
    static InterfaceFrameStats stats;
    return stats;
}

// The interface's screen pass: every canvas, after the scene cameras and before overlays.
class CanvasPass : public ScreenPass {
public:
    void DrawScreen(ScreenBatch& batch) override { DrawInterface(batch); }
};

} // namespace

void DrawInterface(ScreenBatch& batch) {
    InterfaceFrameStats& stats = Stats();
    stats.canvases = stats.graphics = stats.quads = stats.drawCalls = 0;
    stats.perCanvas.clear();
    std::size_t quadsBefore = batch.quadCount();
    for (Canvas* canvas : Canvas::AllInDrawOrder()) {
        canvas->Rebuild();
        int calls = canvas->Draw(batch);
        auto graphics = static_cast<int>(canvas->drawItems().size());
        stats.perCanvas.push_back({canvas, graphics, calls});
        ++stats.canvases;
        stats.graphics += graphics;
        stats.drawCalls += calls;
    }
    stats.quads = static_cast<int>(batch.quadCount() - quadsBefore);
}

const InterfaceFrameStats& LastInterfaceStats() { return Stats(); }

GameObject* FindControl(std::string_view path) {
    Scene* scene = Scene::Current();
    if (!scene || path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& object : scene->objects()) {
        if (object->name() != first || object->IsDestroying() || !object->activeInHierarchy()) continue;
        if (rest.empty()) return object.get();
        Transform* t = object->transform().Find(rest);
        if (t && t->gameObject().activeInHierarchy() && !t->gameObject().IsDestroying()) return &t->gameObject();
    }
    return nullptr;
}

bool RunTapCommand(const ScriptCommand& command) {
    glm::vec2 point{static_cast<float>(command.x1), static_cast<float>(command.y1)};
    if (!command.hasPoint) {
        GameObject* control = FindControl(command.path);
        RectTransform* rect = control ? control->GetComponent<RectTransform>() : nullptr;
        if (!rect) return false;
        point = rect->ScreenCenter();
    }
    // Pressed this frame, released in the next (a tap) or after the hold's seconds.
    double seconds = command.kind == ScriptCommand::Kind::Hold ? command.seconds : 0;
    Input::BeginScriptedDrag(point, point, seconds);
    return true;
}

void ResetInterfaceForRun() {
    // The pass lives as long as the program. The screen-pass list is made first, so it is
    // destroyed after the pass, whose destructor takes itself off it.
    ScreenPass::All();
    static CanvasPass pass;
    EventSystem::Current().Reset();
    ScreenPass::Add(&pass, 0);
}

} // namespace engine
