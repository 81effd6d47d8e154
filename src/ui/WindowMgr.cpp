/*
 * Finds, creates, opens, closes and ticks windows by class name. OpenWindow and CloseWindow both
 * get their window from GetWindow, which answers from mCachedWins or has InstantiateWin build one
 * from the template FindTemplate returns. Open state lives in two places that must change
 * together: the window's own hasOpen and the name in mOpenNames. Each completed opening or closing
 * is then broadcast as an event. OnWindowDestroyed drops the entry of a window whose object goes
 * away.
 */
#include "ui/WindowMgr.h"

#include "engine/core/Log.h"
#include "framework/events/AppEvents.h"
#include "framework/events/EventManager.h"
#include "ui/BaseWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

constexpr std::string_view kWinPrefix = "Win_";


} // namespace

void WindowMgr::RegTemplate(const std::string& name, const engine::ObjectTemplate& windowTemplate) {
    if (std::find(mUITemplateNames.begin(), mUITemplateNames.end(), name) != mUITemplateNames.end()) return;
    // Names and templates are parallel lists matched by index, so they must grow together.
    mUITemplateNames.push_back(name);
    mUITemplates.push_back(windowTemplate);
}

const engine::ObjectTemplate* WindowMgr::FindTemplate(const std::string& name) const {
    // The result points into mUITemplates, so it holds only until a later registration makes that
    // list grow; InstantiateWin uses it at once.
    for (std::size_t i = 0; i < mUITemplateNames.size(); ++i)
        if (mUITemplateNames[i] == name) return &mUITemplates[i];
    // Registered templates come first, then the folder mUIPath, then "ui". With mUIPath
    // "Gyrell/UI", the name "Shop" is tried as "Gyrell/UI/Win_Shop" and then "ui/Win_Shop".
    const std::string fileName = std::string(kWinPrefix) + name;
    if (!mUIPath.empty())
        if (const engine::ObjectTemplate* found = engine::Resources::LoadTemplate(mUIPath + "/" + fileName)) return found;
    return engine::Resources::LoadTemplate("ui/" + fileName);
}

WindowMgr::CachedWin* WindowMgr::FindCached(std::string_view name) {
    for (CachedWin& cached : mCachedWins)
        if (cached.name == name) return &cached;
    return nullptr;
}

const WindowMgr::CachedWin* WindowMgr::FindCached(std::string_view name) const {
    for (const CachedWin& cached : mCachedWins)
        if (cached.name == name) return &cached;
    return nullptr;
}

BaseWindow* WindowMgr::FindWindow(std::string_view name) const {
    const CachedWin* cached = FindCached(name);
    return cached ? cached->window.Get() : nullptr;
}

BaseWindow* WindowMgr::GetWindow(const WindowClass& winType) {
    if (CachedWin* cached = FindCached(winType.name)) {
        // A class without a template stays empty; a window of an earlier scene is made again.
        if (cached->window.id() == 0) return nullptr;
        if (BaseWindow* window = cached->window.Get(); window && !window->IsDestroying()) return window;
        // The replacement starts out closed, so the name left by the lost window must not go on
        // counting as open.
        std::erase(mOpenNames, winType.name);
        cached->window = InstantiateWin(winType);
        return cached->window.Get();
    }
    BaseWindow* window = InstantiateWin(winType);
    // A null window is stored too; its empty handle is what the id check above recognises on the
    // next call.
    mCachedWins.push_back({winType.name, window});
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(const WindowClass& winType) {
    const std::string& name = winType.name;
    const engine::ObjectTemplate* windowTemplate = FindTemplate(name);
    if (!windowTemplate || !engine::Scene::Current()) {
        engine::Log::Error(fmt::format("无法获得窗口{0}资源！", name));
        return nullptr;
    }
    engine::GameObject& object = engine::Resources::Instantiate(*windowTemplate);
    object.SetName(std::string(kWinPrefix) + name);
    // The window stays inactive from creation until it is opened.
    object.SetActive(false);
    BaseWindow* window = object.GetComponent<BaseWindow>();
    if (!window) {
        // Reached when the template carries no window component; the class descriptor supplies the
        // right type and the new component is initialised by hand.
        window = &winType.addTo(object);
        window->CallInit();
    }
    // The address is kept, so a descriptor must outlive its windows; those from WindowClassOf are
    // static and do.
    window->mClass = &winType;
    // Without a root the window is still returned, just not placed under a canvas.
    if (UIRootTwoD* root = UIRootTwoD::Instance()) root->SortWindow(object.transform(), window->windowInfo().windowType);
    return window;
}

void WindowMgr::OpenWindow(const WindowClass& winType) {
    const std::string& name = winType.name;
    BaseWindow* window = GetWindow(winType);
    if (!window) {
        engine::Log::Error("open window fail window is null " + name);
        return;
    }
    if (window->hasOpen) {
        engine::Log::Warning("open window is open " + name);
        return;
    }
    // Runs before this window counts as open, so it cannot close itself as a member of its own
    // group.
    if (const int group = window->windowInfo().group; group != 0) CloseGroupWindow(group);
    // Listed before DoOpen, so IsWindowOpen already answers true while the window is opening and
    // when the event goes out.
    mOpenNames.push_back(name);
    window->transform().SetAsLastSibling();
    window->DoOpen();
    Tansy::EventManager::Broadcast(LGEventOpenWindow(name));
}

void WindowMgr::CloseWindow(const WindowClass& winType) {
    const std::string& name = winType.name;
    BaseWindow* window = GetWindow(winType);
    if (!window) {
        engine::Log::Error("open window fail window is null " + name);
        return;
    }
    if (!window->hasOpen) {
        engine::Log::Warning("close win while not open: " + name);
        return;
    }
    // Unlisted before DoClose and the broadcast, so listeners to the closing no longer find the
    // name among the open ones.
    std::erase(mOpenNames, name);
    window->DoClose(true);
    Tansy::EventManager::Broadcast(LGEventCloseWindow(name));
}

void WindowMgr::CloseGroupWindow(int group) {
    // A copy: each closing takes its name out of the open list.
    const std::vector<std::string> openNames = mOpenNames;
    for (const std::string& name : openNames) {
        BaseWindow* window = FindWindow(name);
        // Looked up afresh for each name, because closing one window may already have closed or
        // removed another from the copied list.
        if (window && window->hasOpen && window->windowInfo().group == group) window->CloseWindow();
    }
}

bool WindowMgr::IsBlockCtrl() const {
    for (const CachedWin& cached : mCachedWins) {
        BaseWindow* window = cached.window.Get();
        if (window && window->hasOpen && window->windowInfo().mBlockCtrl) return true;
    }
    return false;
}

void WindowMgr::LogicUpdate() {
    // Windows may open or close windows (and so make new ones) from their tick: walk a copy.
    mTickScratch.clear();
    for (const CachedWin& cached : mCachedWins)
        if (BaseWindow* window = cached.window.Get(); window && window->hasOpen) mTickScratch.push_back(window);
    // hasOpen is tested again because an earlier window's tick may have closed this one. A window
    // opened during the walk gets its first tick on the next call.
    for (BaseWindow* window : mTickScratch)
        if (window->hasOpen) window->LogicUpdate();
}

// Nothing is closed and no event is sent. Registered templates stay, and remembered misses are
// dropped, so a class that had no template is looked up again.
void WindowMgr::Clear() {
    mCachedWins.clear();
    mOpenNames.clear();
}

bool WindowMgr::IsWindowOpen(std::string_view name) const {
    return std::find(mOpenNames.begin(), mOpenNames.end(), name) != mOpenNames.end();
}

void WindowMgr::OnWindowDestroyed(const BaseWindow& window) {
    // Forgotten, so the next use makes it again (not remembered as a class without a template).
    for (auto it = mCachedWins.begin(); it != mCachedWins.end(); ++it) {
        // Matched by id, not name: if the entry already holds a replacement, the old window's
        // destruction leaves it alone.
        if (it->window.id() != window.InstanceId()) continue;
        std::erase(mOpenNames, it->name);
        mCachedWins.erase(it);
        // Must leave here, since the erase has invalidated the iterator.
        return;
    }
}

void RegWindowTemplates(std::span<const engine::ObjectTemplate* const> templates) {
    WindowMgr& mgr = WindowMgr::Instance();
    for (const engine::ObjectTemplate* windowTemplate : templates) {
        if (!windowTemplate) continue;
        std::string name = windowTemplate->name;
        // Removes the prefix wherever it occurs, not just at the front: "Win_Shop" becomes "Shop"
        // and "Win_AWin_B" becomes "AB". The result has to equal the window's class name, which is
        // what FindTemplate compares.
        for (std::size_t at = name.find(kWinPrefix); at != std::string::npos; at = name.find(kWinPrefix, at))
            name.erase(at, kWinPrefix.size());
        mgr.RegTemplate(name, *windowTemplate);
    }
}
