/*
 * Brings the game up in stages and then drives its managers every frame. The first frame starts
 * ClientInit, a routine that opens the loading window, awaits the table loaders, sets up the
 * managers and last compares versions. Two members track this: mStage feeds the state dump, and
 * inited holds back the manager updates until set-up is complete. Losing focus and quitting both
 * end in SaveData, which only broadcasts the save event.
 */
#include "app/LaunchBase.h"

#include "app/DevCommands.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "framework/debug/DebugMgr.h"
#include "framework/events/AppEvents.h"
#include "framework/events/EventManager.h"
#include "framework/persist/CfgKeys.h"
#include "framework/pool/ObjectPool.h"
#include "framework/quality/DynamicFrameMgr.h"
#include "framework/sim/Simulation.h"
#include "framework/timing/CoDelegator.h"
#include "game/model/CoinMgr.h"
#include "game/model/DataMgr.h"
#include "game/rewards/BufferMgr.h"
#include "game/rewards/DailyLimitMgr.h"
#include "game/rewards/FlyMgr.h"
#include "game/rewards/OfflineMgr.h"
#include "game/rewards/PlayTimeMgr.h"
#include "game/rewards/RateMgr.h"
#include "game/rewards/ReportMgr.h"
#include "game/scene/CameraMgr.h"
#include "ui/FlyWrapperWindow.h"
#include "ui/ScriptLocalization.h"
#include "ui/LoadingWindow.h"
#include "ui/WindowMgr.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <clocale>
#include <locale>

LaunchBase::LaunchBase() = default;

LaunchBase::~LaunchBase() {
    // Withdraws the published settings only if they are still this launcher's own; a record that
    // another launcher has published since stays in place.
    if (&Gyrell::ModelSettings::Current() == this) Gyrell::ModelSettings::Use(nullptr);
}

std::string_view LaunchBase::StageName() const {
    switch (mStage) {
    case Stage::Created: return "created";
    case Stage::Loading: return "loading";
    case Stage::SettingUp: return "setup";
    case Stage::Running: return "running";
    }
    // Reached only by a value outside the enumerators; it gives every path a return.
    return "created";
}

void LaunchBase::LaunchAwake() {
    engine::Log::Info(" Launch Awake Begin......");
    // Only the launcher that holds the singleton slot gets here; a destroyed duplicate never
    // publishes its settings.
    Gyrell::ModelSettings::Use(this);
    // Numbers are written and parsed with the point as decimal separator everywhere, tables and
    // save file included, whatever the player's system language.
    std::setlocale(LC_ALL, "C");
    // Streams created from here on copy this global locale; those that already exist keep their
    // own.
    std::locale::global(std::locale::classic());
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
}

void LaunchBase::LaunchFirstFrame() {
    // The empty default marks a first run: CheckVersion reads an empty value as no earlier
    // version.
    mGameVersion = std::make_unique<Tansy::StringCfgKey>("Game_Version", "");
    // Comes before ClientInit because the hook may set flags, such as OfflineMgr::IsEnabled, that
    // InitLogic tests.
    OnPreInit();
    CoDelegator::StartRoutine(ClientInit());
}

engine::Routine LaunchBase::ClientInit() {
    RegWindowTemplates(mUITemplates);
    WindowMgr::Instance().OpenWindow<LoadingWindow>();
    mStage = Stage::Loading;
    co_await LoadRefDatas();
    mStage = Stage::SettingUp;
    // Nothing is awaited from here to the end, so no frame update falls between the set-up and the
    // version check, and the version hooks find all managers created.
    InitLogic();
    CheckVersion();
}

engine::Routine LaunchBase::LoadRefDatas() {
    engine::Log::Info("RefDataMgr Init Start!!!");
    // The list lives in the coroutine's frame, so loaders still waiting their turn survive each
    // suspension.
    std::vector<engine::Routine> loaders;
    OnProcessRefDatas(loaders);
    // One after another: a loader starts when the previous one has finished.
    for (engine::Routine& loader : loaders) co_await std::move(loader);
    engine::Log::Info("RefDataMgr Init End!!!");
    // Yields once even when there are no loaders, so set-up never runs in the frame that opened
    // the loading window.
    co_await engine::NextFrame();
}

void LaunchBase::InitLogic() {
    WindowMgr::Instance().RegUIPath(ProjectResPath("UI"));
    ObjectPool::Instance().Init();
    Tansy::CameraMgr::Instance()->Init();
    // Passed as a function, so the camera is looked up at each use, and the answer is null while
    // the camera manager is not enabled.
    Tansy::DynamicFrameMgr::SetSceneCameraSource([]() -> engine::Camera* {
        return Tansy::CameraMgr::IsEnabled() ? Tansy::CameraMgr::Instance()->Camera() : nullptr;
    });
    Tansy::DebugMgr::SetCameraSource([]() -> engine::Camera* {
        return Tansy::CameraMgr::IsEnabled() ? Tansy::CameraMgr::Instance()->Camera() : nullptr;
    });
    // The player steers the camera only while no open window blocks it, and never with a
    // press that began on a control.
    Tansy::CameraMgr::Instance()->SetmCanCtrl([] {
        return !WindowMgr::Instance().mBlockCtrl() && !engine::EventSystem::Current().IsPointerOverUIObject();
    });
    // The interface texts, before the data manager takes the package's language as its default.
    engine::Localization::LoadTerms(ProjectResPath(ScriptLocalization::kTermsPath));
    DataMgr::Instance()->Init(mProjectShortName);
    if (Tansy::DebugMgr::IsDebug()) ReportMgr::Create();
    PlayTimeMgr::Create();
    DailyLimitMgr::Create();
    RateMgr::Create();
    BufferMgr::Create();
    CoinMgr::Create();
    if (OfflineMgr::IsEnabled) OfflineMgr::Create();
    if (FlyMgr::IsEnabled) {
        FlyMgr::Create();
        if (FlyWrapperWindow* flyer = FlyWrapperWindow::Instance()) flyer->OpenWindow();
    }
    // The game's hook uses managers created above, for example CoinMgr, which it connects to the
    // factory roster, so it cannot move further up.
    OnInitLogic();
    RegisterBaseDevCommands(*Tansy::DebugMgr::Instance());
    // Start-up is reported as a return from a pause, the same call that regaining focus makes. It
    // follows OnInitLogic, so the factories are already registered.
    if (OfflineMgr::IsEnabled) OfflineMgr::Instance()->OnPause(false);
    DataMgr::Instance()->ChangeStatus(GameSubStatus::Ready);
    WindowMgr::Instance().CloseWindow<LoadingWindow>();
    // Opens the gated part of LaunchUpdate, so it is raised only after the managers called there
    // exist.
    inited = true;
    mStage = Stage::Running;
}

void LaunchBase::CheckVersion() {
    const std::string& version = engine::Application::version();
    // A copy, so the old version is still at hand for OnVersionUpgrade after SetVal has replaced
    // it.
    std::string stored = mGameVersion->Val();
    if (stored.empty()) {
        mGameVersion->SetVal(version);
        OnVersionInit(version);
    } else if (stored != version) {
        mGameVersion->SetVal(version);
        OnVersionUpgrade(stored, version);
    }
}

void LaunchBase::LaunchUpdate() {
    // The simulation also ticks while tables load; the managers below do not exist until InitLogic
    // has run, hence the check that follows.
    if (mIsUpdateOtherMgr) Tansy::Simulation::Tick();
    if (!inited) return;
    if (mIsUpdateDataMgr) DataMgr::Instance()->LogicUpdate();
    if (mIsUpdateOtherMgr) {
        PlayTimeMgr::Instance()->LogicUpdate();
        BufferMgr::Instance()->LogicUpdate();
        CoinMgr::Instance()->LogicUpdate();
        if (FlyMgr::IsEnabled) FlyMgr::Instance()->LogicUpdate();
        WindowMgr::Instance().LogicUpdate();
    }
    if (mIsUpdateCameraMgr) Tansy::CameraMgr::Instance()->LogicUpdate();
    if (mIsUpdateGameLogic) OnLogicUpdate();
}

void LaunchBase::LaunchFocus(bool focus) {
    engine::Log::Info(std::string("OnApplicationFocus ") + (focus ? "True" : "False"));
    // Focus can change during loading, before the offline manager is created, so inited is tested
    // too.
    if (OfflineMgr::IsEnabled && inited) OfflineMgr::Instance()->OnPause(!focus);
    if (focus) return;
    if (DailyLimitMgr::IsEnabled) DailyLimitMgr::Instance()->ClearNoUsedData();
    SaveData();
}

void LaunchBase::LaunchQuit() {
    engine::Log::Info("OnApplicationQuit");
    if (OfflineMgr::IsEnabled && inited) OfflineMgr::Instance()->OnPause(true);
    SaveData();
}

void LaunchBase::SaveData() { Tansy::EventManager::Broadcast(LGEventGameSave()); }
