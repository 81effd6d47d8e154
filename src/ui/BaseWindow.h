#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

#include <string>
#include <vector>

// A window of the game: a scene object named "Win_" + its class name carrying the window
// component, inactive while the window is closed. Windows are made once, on first use, and
// closing only hides them, so a reopened window is the same object with the same fields.
//
// This is the part the game model relies on: opening and closing with their hooks, the
// open/close bus events and the list of open windows that tests and the state dump read.
class BaseWindow : public engine::Component {
public:
    // True from the start of an opening to the start of the next closing.
    bool hasOpen = false;

    // Runs the opening hooks and shows the window; nothing when it is open already.
    void DoOpen();
    // Runs the closing hooks and hides the window; nothing when it is not open.
    void DoClose();
    // Closes the window of this object's own class.
    virtual void CloseWindow() = 0;

    // Names of the open windows, in the order they were opened.
    static const std::vector<std::string>& OpenWindowNames() { return sOpenWinNames; }
    static bool IsWindowOpen(const std::string& name);

protected:
    virtual void OnPreOpen() {}   // before the window is shown
    virtual void OnOpen() {}      // once it is shown (there is no opening animation here)
    virtual void InitMsg() {}     // subscribe; every opening
    virtual void ClearMsg() {}    // unsubscribe; every closing
    virtual void OnPreClose() {}
    void OnDestroy() override;

    // The window-manager side of opening and closing a window named `name`: the open list,
    // the warnings for a second opening or closing, and the bus events.
    void OpenAs(const std::string& name);
    void CloseAs(const std::string& name);

private:
    static inline std::vector<std::string> sOpenWinNames;
};

// The per-class half: the one window of class T and its opening.
template <class T>
class BaseWindowWrapper : public BaseWindow {
public:
    // The window, made (closed) on first use in the current scene; null without a scene.
    static T* Instance() {
        if (T* held = sHeld.Get(); held && !held->IsDestroying()) return held;
        engine::Scene* scene = engine::Scene::Current();
        if (!scene) return nullptr;
        engine::GameObject& object = scene->CreateObject("Win_" + engine::ShortTypeNameOf<T>());
        T& window = object.AddComponent<T>();
        object.SetActive(false);
        sHeld = &window;
        return &window;
    }
    // True while the window exists and is open; never makes it.
    static bool IsOpen() {
        T* held = sHeld.Get();
        return held && held->hasOpen;
    }

    void OpenWindow() { OpenAs(engine::ShortTypeNameOf<T>()); }
    void CloseWindow() override { CloseAs(engine::ShortTypeNameOf<T>()); }

private:
    static inline engine::Handle<T> sHeld;
};
