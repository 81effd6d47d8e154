/*
 * Turns the open windows into JSON: it takes the manager's list of open names, looks each window
 * up and walks its transform tree depth first.
 */
#include "ui/WindowsState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

#include <nlohmann/json.hpp>

namespace {

// One control and the named objects below it, as a player would read them.
nlohmann::json ControlState(const engine::GameObject& object) {
    nlohmann::json state = nlohmann::json::object();
    state["name"] = object.name();
    state["active"] = object.activeSelf();
    // The control's own flag and the canvas groups' answer must both be true, so an enabled button
    // inside a blocking group reads as false.
    if (const engine::Selectable* control = object.GetComponent<engine::Selectable>())
        state["interactable"] = control->interactable() && engine::CanvasGroup::AllowsInteraction(object);
    if (const engine::Text* text = object.GetComponent<engine::Text>()) state["text"] = text->text();
    if (const engine::Image* image = object.GetComponent<engine::Image>(); image && image->type() == engine::Image::Type::Filled)
        state["fillAmount"] = image->fillAmount();
    const engine::Transform& trans = object.transform();
    // A leaf gets no children key at all, unlike a window, whose controls array is there even when
    // empty.
    if (trans.childCount() > 0) {
        nlohmann::json children = nlohmann::json::array();
        // Inactive children are not filtered out here; they show up with active set to false.
        for (const engine::Transform* child : trans.children()) children.push_back(ControlState(child->gameObject()));
        state["children"] = std::move(children);
    }
    return state;
}

} // namespace

nlohmann::json WindowsState() {
    nlohmann::json windows = nlohmann::json::array();
    // Without a manager the result is an empty array, not null, and Instance() is not called.
    if (!WindowMgr::HasInstance()) return windows;
    const WindowMgr& mgr = WindowMgr::Instance();
    for (const std::string& name : mgr.mOpenWinNames()) {
        nlohmann::json window = nlohmann::json::object();
        window["name"] = name;
        window["controls"] = nlohmann::json::array();
        // A name that finds no window keeps its entry, with empty controls and no object key.
        if (const BaseWindow* open = mgr.FindWindow(name)) {
            window["object"] = open->gameObject().name();
            for (const engine::Transform* child : open->transform().children())
                window["controls"].push_back(ControlState(child->gameObject()));
        }
        windows.push_back(std::move(window));
    }
    return windows;
}
