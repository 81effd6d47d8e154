#include "ui/WindowsState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

#include <nlohmann/json.hpp>

namespace {

nlohmann::json ControlState(const engine::GameObject& object) {
    nlohmann::json state = nlohmann::json::object();
    state["name"] = object.name();
    state["active"] = object.activeSelf();
    const engine::Transform& trans = object.transform();
    if (trans.childCount() > 0) {
        nlohmann::json children = nlohmann::json::array();
        for (const engine::Transform* child : trans.children()) children.push_back(ControlState(child->gameObject()));
        state["children"] = std::move(children);
    }
    return state;
}

} // namespace

nlohmann::json WindowsState() {
    nlohmann::json windows = nlohmann::json::array();
    if (!WindowMgr::HasInstance()) return windows;
    const WindowMgr& mgr = WindowMgr::Instance();
    for (const std::string& name : mgr.mOpenWinNames()) {
        nlohmann::json window = nlohmann::json::object();
        window["name"] = name;
        if (const BaseWindow* open = mgr.FindWindow(name)) {
            nlohmann::json controls = ControlState(open->gameObject());
            window["object"] = controls["name"];
            window["controls"] = controls.contains("children") ? controls["children"] : nlohmann::json::array();
        }
        windows.push_back(std::move(window));
    }
    return windows;
}
