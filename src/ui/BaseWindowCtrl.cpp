/*
 * Backs the control lookup of BaseWindow: a path that leads to no object is logged and answered
 * with a new placeholder object, which is then coloured and labelled.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BaseWindow.h"

namespace {

// Magenta: nothing authored is that colour, so a stand-in is easy to spot.
constexpr glm::vec4 kStandInColor{1, 0, 1, 1};

} // namespace

engine::GameObject& BaseWindow::CtrlObject(std::string_view path, bool& madeStandIn) {
    if (engine::Transform* found = transform().Find(path)) {
        madeStandIn = false;
        return found->gameObject();
    }
    LogMissingCtrl(path, {});
    madeStandIn = true;
    // Only the last part of the path names the placeholder: "Panel/BtnOk" gives "BtnOk". It hangs
    // directly below the window, since the parents in the path may be what is missing.
    const std::size_t slash = path.rfind('/');
    engine::GameObject& standIn =
        engine::GameObject::Create(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    standIn.transform().SetParent(&transform(), false);
    standIn.SetLayer(gameObject().layer());
    standIn.AddComponent<engine::RectTransform>();
    return standIn;
}

void BaseWindow::LogMissingCtrl(std::string_view path, std::string_view component) const {
    std::string line = name() + ": no control " + std::string(path);
    if (!component.empty()) line += " (" + std::string(component) + ")";
    engine::Log::Error(line);
}

void BaseWindow::MarkStandIn(engine::GameObject& object) {
    for (engine::Graphic* graphic : object.GetComponents<engine::Graphic>()) graphic->SetColor(kStandInColor);
    // Only an empty text gets the object's name, so a label already set is kept.
    if (engine::Text* text = object.GetComponent<engine::Text>(); text && text->text().empty()) text->SetText(object.name());
}
