#include "ui/BaseWindow.h"

#include "framework/events/AppEvents.h"
#include "framework/events/EventManager.h"

#include <algorithm>

bool BaseWindow::IsWindowOpen(const std::string& name) {
    return std::find(sOpenWinNames.begin(), sOpenWinNames.end(), name) != sOpenWinNames.end();
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    OnPreOpen();
    InitMsg();
    gameObject().SetActive(true);
    OnOpen();
}

void BaseWindow::DoClose() {
    if (!hasOpen) return;
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    gameObject().SetActive(false);
}

void BaseWindow::OpenAs(const std::string& name) {
    if (hasOpen) {
        engine::Log::Warning("open window is open " + name);
        return;
    }
    sOpenWinNames.push_back(name);
    DoOpen();
    Tansy::EventManager::Broadcast(LGEventOpenWindow(name));
}

void BaseWindow::CloseAs(const std::string& name) {
    if (!hasOpen) {
        engine::Log::Warning("close win while not open: " + name);
        return;
    }
    std::erase(sOpenWinNames, name);
    DoClose();
    Tansy::EventManager::Broadcast(LGEventCloseWindow(name));
}

void BaseWindow::OnDestroy() {
    if (!hasOpen) return;
    hasOpen = false;
    ClearMsg();
    // The window's class name is the object name without its "Win_" prefix.
    std::string name = this->name();
    if (name.rfind("Win_", 0) == 0) name.erase(0, 4);
    std::erase(sOpenWinNames, name);
}
