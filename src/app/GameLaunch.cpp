/*
 * Supplies the game's side of the launcher base's start-up: window templates, tables, factories,
 * scene and developer commands. The constructor reads the tuning asset once and applies the
 * launcher's part, while the data manager's part waits for OnPreInit on the first frame. The base
 * then collects the table loaders, runs OnInitLogic once they have finished, and calls
 * OnLogicUpdate per frame after set-up, as long as its switch is on.
 */
#include "app/GameLaunch.h"

#include "app/DevCommands.h"
#include "app/TuningSettings.h"
#include "content/ui/WindowViews.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/debug/DebugMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/sound/SoundMgr.h"
#include "framework/timing/CoDelegator.h"
#include "game/model/CoinMgr.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryMgr.h"
#include "game/rewards/FlyMgr.h"
#include "game/rewards/OfflineMgr.h"
#include "game/scene/GameViewMgr.h"
#include "game/scene/SceneTemplates.h"
#include "tables/GameTableLoaders.h"
#include "ui/CoinWindow.h"
#include "ui/GameWindowTemplates.h"
#include "ui/MainWindow.h"
#include "ui/WindowMgr.h"
#include "ui/dev/WidgetDemoWindow.h"

#include <algorithm>

namespace Gyrell {

GameLaunch::GameLaunch() : mTuning(std::make_unique<TuningSettings>(TuningSettings::Load())) {
    mProjectShortName = "Gyrell";
    for (const engine::ObjectTemplate* windowTemplate : GameWindowTemplates()) mUITemplates.push_back(windowTemplate);
    // Applied last, so an mProjectShortName in the asset replaces the value set above.
    mTuning->ApplyTo(*this);
}

// Defined here, where TuningSettings is a complete type: unique_ptr must see its destructor, and
// the header only forward-declares it.
GameLaunch::~GameLaunch() = default;

void GameLaunch::OnVersionInit(const std::string& ver) { engine::Log::Info("OnVersionInit:" + ver); }

void GameLaunch::OnVersionUpgrade(const std::string& oldVer, const std::string& newVer) {
    engine::Log::Info("OnVersionUpgrade:" + oldVer + "=>" + newVer);
}

void GameLaunch::OnPreInit() {
    // Never above 60, and lower on a slower display: 120 Hz gives 60, 50 Hz gives 50.
    engine::Application::SetTargetFrameRate(std::min(60, engine::Screen::refreshRate()));
    // The data manager's editor values, before its Init in the logic set-up.
    if (DataMgr* dataMgr = DataMgr::Instance()) mTuning->ApplyTo(*dataMgr);
    // InitLogic creates these two managers only if their flags are set, so both are raised before
    // set-up begins.
    OfflineMgr::IsEnabled = true;
    FlyMgr::IsEnabled = true;
}

void GameLaunch::OnProcessRefDatas(std::vector<engine::Routine>& co_list) {
    // LoadRefDatas awaits the loaders in the order they are appended here.
    for (engine::Routine& loader : GameTableLoaders([this](std::string_view path) { return ProjectResPath(path); }))
        co_list.push_back(std::move(loader));
}

void GameLaunch::OnInitLogic() {
    SoundMgr::Instance()->Init(0.5f);
    CoDelegator::NextTickCall([this] { PlayMusic(); });
    // The factory roster, then the facade and the coin manager routed to it.
    FactoryDataMgr* roster = FactoryDataMgr::Create();
    FactoryMgr& facade = FactoryMgr::Instance();
    facade.RegIncome(roster);
    facade.RegFactory(roster);
    facade.RegHero(roster);
    CoinMgr::Instance()->EnableFacCoin(*roster);
    // The counters, then the permanent screen over the scene.
    ObjectPool::Instance().RegTemplate(&content::ui::FxFlyTemplate());
    WindowMgr::Instance().OpenWindow<CoinWindow>();
    WindowMgr::Instance().OpenWindow<MainWindow>();
    // The scene: its templates from the loaded tables, then the scene manager on this object.
    RegisterSceneTemplates();
    GameViewMgr* viewMgr = gameObject().GetComponent<GameViewMgr>();
    // Reuses a scene manager already on the object, so a second one is never added beside it.
    if (!viewMgr) viewMgr = &gameObject().AddComponent<GameViewMgr>();
    viewMgr->Init();
    RegisterGameDevCommands(*Tansy::DebugMgr::Instance());
    // The developer configuration also ships the widget demo, toggled with F2.
    if (engine::Application::isDeveloperConfig()) {
        WindowMgr::Instance().RegTemplate("WidgetDemoWindow", WidgetDemoWindow::Template());
        if (!gameObject().GetComponent<WidgetDemoHotkey>()) gameObject().AddComponent<WidgetDemoHotkey>();
    }
}

void GameLaunch::PlayMusic() { DataMgr::Instance()->PlayMusic("Sound/background"); }

void GameLaunch::StopMusic() { SoundMgr::Instance()->StopMusic(); }

void GameLaunch::PlayButtonSound() { DataMgr::Instance()->PlaySound("Sound/button"); }

void GameLaunch::OnLogicUpdate() {
    // Factory data advances before the view, so the view's update runs after this frame's data
    // step.
    if (mIsUpdateFactoryDataMgr) FactoryDataMgr::Instance()->LogicUpdate();
    if (mIsUpdateFactoryViewMgr && GameViewMgr::IsEnabled()) GameViewMgr::Instance()->LogicUpdate();
}

} // namespace Gyrell
