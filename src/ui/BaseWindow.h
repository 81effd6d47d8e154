#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "ui/WindowClass.h"
#include "ui/WindowMgr.h"

#include <string>
#include <string_view>
#include <vector>

class IUILifecyle;
namespace SXArt {
class WindowInfo;
}
namespace engine {
class CanvasGroup;
}

// A window of the game: a scene object "Win_" + its class name made once from its template by
// the window manager, inactive while closed. Closing only hides it, so a reopened window is the
// same object with the same fields.
//
// States: closed (inactive) → opening (active, tween running, hasOpen) → open → closing
// (hasOpen false, tween running, still active) → closed again when OnClose() runs.
class BaseWindow : public engine::Component {
public:
    // The WindowInfo of this object, looked up on first use; the defaults when it has none.
    SXArt::WindowInfo& windowInfo();
    // True from the start of an opening to the start of the next closing.
    bool hasOpen = false;
    // The running open or close tween (the scale tween of a combined animation), or none.
    engine::Tween tweener;
    // The object's canvas group, used for fading; added on creation when the template has none.
    engine::CanvasGroup* canvasGroup = nullptr;
    // Sub-views in registration order; each follows the window's hooks after the window itself.
    std::vector<IUILifecyle*> mSubViews;
    bool mIsInited = false;

    // Opening and closing as the window manager runs them; nothing when already in that state.
    // DoClose(false) skips the close animation and calls OnClose() at once.
    void DoOpen();
    void DoClose(bool needPlay);
    // Runs InitCtrl() once.
    void CallInit();
    // Asks the window manager to close the window of this object's own class.
    virtual void CloseWindow();

    void RegLifecyle(IUILifecyle* lifecyle);
    void UnRegLifecyle(IUILifecyle* lifecyle);

    // The window's name: its class name.
    std::string WindowName() const;

    // Per-frame work while open; ticked by the window manager.
    virtual void LogicUpdate() {}

protected:
    virtual void InitCtrl() {}    // look up the controls; once
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}   // before the window is shown
    virtual void OnOpen() {}      // after the open animation
    virtual void OnPreClose() {}
    // After the close animation. The window's object is deactivated after it, unless the
    // window was opened again meanwhile.
    virtual void OnClose() {}
    virtual void InitMsg() {}     // subscribe; every opening
    virtual void ClearMsg() {}    // unsubscribe; every closing
    virtual void InitBtn() {}

    // The control T on the object at `path` below the window (what InitCtrl looks up). A
    // missing object or component is logged as an error and replaced by a stand-in of that
    // name, coloured so it shows, so a broken template never stops the window.
    template <class T>
    T& Ctrl(std::string_view path) {
        bool madeStandIn = false;
        engine::GameObject& object = CtrlObject(path, madeStandIn);
        if (!madeStandIn)
            if (T* found = object.GetComponent<T>()) return *found;
        if (!madeStandIn) LogMissingCtrl(path, engine::ShortTypeNameOf<T>());
        T& standIn = object.AddComponent<T>();
        MarkStandIn(object);
        return standIn;
    }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class WindowMgr;

    void PlayOpenAnim();
    void PlayCloseAnim();
    void RunAnim(void (BaseWindow::*finish)());
    void FinishOpen();
    void FinishClose();
    void KillAnim();
    // Fades the canvas group from its current opacity to `to`; no tween without a group.
    engine::Tween Fade(float to, float seconds);
    void SetAlphaNow(float alpha);
    void TakeCanvasGroup();
    engine::GameObject& CtrlObject(std::string_view path, bool& madeStandIn);
    void LogMissingCtrl(std::string_view path, std::string_view component) const;
    static void MarkStandIn(engine::GameObject& object);

    const WindowClass* mClass = nullptr;  // set by the window manager when it makes the window
    SXArt::WindowInfo* m_windowInfo = nullptr;
    engine::Tween mFadeTween;  // the side fade of a combined scale-and-fade animation
};

// The per-class half: the one window of class T, reached through the window manager.
template <class T>
class BaseWindowWrapper : public BaseWindow {
public:
    // The window of class T, made closed on first read; null when there is no window manager
    // or T has no template.
    static T* Instance() {
        if (T* held = sHeld.Get(); held && !held->IsDestroying()) return held;
        if (!WindowMgr::HasInstance()) return nullptr;
        T* window = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(WindowClassOf<T>()));
        sHeld = window;
        return window;
    }
    // True while the window exists and is open; never makes it.
    static bool IsOpen() {
        if (!WindowMgr::HasInstance()) return false;
        const BaseWindow* window = WindowMgr::Instance().FindWindow(WindowClassOf<T>().name);
        return window && window->hasOpen;
    }

    void OpenWindow() { WindowMgr::Instance().OpenWindow<T>(); }
    void CloseWindow() override { WindowMgr::Instance().CloseWindow<T>(); }

private:
    static inline engine::Handle<T> sHeld;
};
