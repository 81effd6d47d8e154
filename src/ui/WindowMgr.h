#pragma once

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "framework/singleton/SXSingleton.h"
#include "ui/WindowClass.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

class BaseWindow;

// Makes every window once, on first use, from its template; caches it by name; opens and
// closes it with its animation; keeps the names of the open windows in opening order; closes
// the other windows of a group when one of them opens; ticks the open windows; and tells the
// camera whether an open window keeps the player from steering it.
class WindowMgr : public SXSingleton<WindowMgr> {
public:
    void Init() {}

    // The first registration of a name wins.
    void RegTemplate(const std::string& name, const engine::ObjectTemplate& windowTemplate);
    // Resource folder of the templates not registered ("Gyrell/UI").
    void RegUIPath(std::string name) { mUIPath = std::move(name); }
    const std::string& mUIPathValue() const { return mUIPath; }

    template <class T>
    void OpenWindow() { OpenWindow(WindowClassOf<T>()); }
    template <class T>
    void CloseWindow() { CloseWindow(WindowClassOf<T>()); }
    void OpenWindow(const WindowClass& winType);
    void CloseWindow(const WindowClass& winType);

    // The cached window of the class, or a new one made from its template and cached; null
    // when the class has no template (and the miss is cached too: it is logged once).
    BaseWindow* GetWindow(const WindowClass& winType);
    // The cached window of that name, never making one.
    BaseWindow* FindWindow(std::string_view name) const;

    void CloseGroupWindow(int group);

    // True while a cached window is open whose WindowInfo blocks scene control.
    bool IsBlockCtrl() const;
    bool mBlockCtrl() const { return IsBlockCtrl(); }

    // LogicUpdate() of every open window; once per frame, from the launcher.
    void LogicUpdate();

    // Forgets every cached window and open name; the objects stay in the scene.
    void Clear();

    // Names of the open windows, in the order they were opened.
    const std::vector<std::string>& mOpenWinNames() const { return mOpenNames; }
    bool IsWindowOpen(std::string_view name) const;

    // A window object is going away: it is forgotten and no longer counted as open.
    void OnWindowDestroyed(const BaseWindow& window);

private:
    struct CachedWin {
        std::string name;
        engine::Handle<BaseWindow> window;  // empty for a class without a template
    };

    BaseWindow* InstantiateWin(const WindowClass& winType);
    const engine::ObjectTemplate* FindTemplate(const std::string& name) const;
    CachedWin* FindCached(std::string_view name);
    const CachedWin* FindCached(std::string_view name) const;

    std::vector<engine::ObjectTemplate> mUITemplates;
    std::vector<std::string> mUITemplateNames;
    std::string mUIPath;
    std::vector<CachedWin> mCachedWins;  // in creation order, which is also the tick order
    std::vector<std::string> mOpenNames;
    std::vector<BaseWindow*> mTickScratch;  // the open windows of one LogicUpdate
};

// Registers the launcher's window templates under their object names without "Win_".
void RegWindowTemplates(std::span<const engine::ObjectTemplate* const> templates);
