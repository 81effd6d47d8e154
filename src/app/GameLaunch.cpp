#include "app/GameLaunch.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "tables/GameTableLoaders.h"

#include <algorithm>

namespace Gyrell {

GameLaunch::GameLaunch() { mProjectShortName = "Gyrell"; }

void GameLaunch::OnVersionInit(const std::string& ver) { engine::Log::Info("OnVersionInit:" + ver); }

void GameLaunch::OnVersionUpgrade(const std::string& oldVer, const std::string& newVer) {
    engine::Log::Info("OnVersionUpgrade:" + oldVer + "=>" + newVer);
}

void GameLaunch::OnPreInit() {
    engine::Application::SetTargetFrameRate(std::min(60, engine::Screen::refreshRate()));
}

void GameLaunch::OnProcessRefDatas(std::vector<engine::Routine>& co_list) {
    for (engine::Routine& loader : GameTableLoaders([this](std::string_view path) { return ProjectResPath(path); }))
        co_list.push_back(std::move(loader));
}

} // namespace Gyrell
