#include "app/GameApp.h"

#include "app/GameLaunch.h"
#include "app/Init.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkReset.h"
#include "framework/debug/DebugMgr.h"
#include "framework/persist/CfgKeys.h"
#include "game/GameReset.h"
#include "game/model/ModelManagers.h"
#include "game/rewards/RewardManagers.h"
#include "game/scene/SceneState.h"
#include "sdk/bootstrap/PlaceSDKBundle.h"
#include "sdk/ui/SafeAdapt.h"
#include "tables/TablesReset.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "ui/WindowsState.h"

namespace {

// The safe-area adapter reaches interface elements through their rectangle transforms.
void InstallSafeAreaAccess() {
    SafeAdapt::SetRectAccess({
        [](engine::GameObject& element) { return element.GetComponent<engine::RectTransform>() != nullptr; },
        [](engine::GameObject& element, float dy) {
            engine::RectTransform* rect = element.GetComponent<engine::RectTransform>();
            rect->SetAnchoredPosition(rect->anchoredPosition() + glm::vec2(0, dy));
        },
    });
}

} // namespace

void InstallGame(engine::Runtime& runtime) {
    InstallSafeAreaAccess();
    runtime.AddBeforeSceneLoad([] {
        // A run starts from empty global state, also when a test runs several in one process:
        // the runtime has reset the engine, each layer above resets its own (the SDK's is reset
        // where its bootstrap is placed).
        Tansy::ResetForRun();
        Gyrell::ResetTablesForRun();
        ResetGameForRun();
        Init::OnBeforeSceneLoadRuntimeMethod();
    });
    runtime.AddShutdownHook([] { ResetGameForRun(); });
    runtime.SetSceneBuilder([](engine::Scene& scene) {
        // The first scene holds the launcher object; everything else it creates itself.
        scene.CreateObject("GameLaunch").AddComponent<Gyrell::GameLaunch>();
        // The interface root with its layer canvases, where every window is placed.
        UIRootTwoD::Create();
        // The publisher's bootstrap runs beside the launcher and never waits for it.
        PlaceSDKBundle(scene);
    });
    runtime.AddStateWriter("launcher", [] {
        nlohmann::json state = nlohmann::json::object();
        Gyrell::GameLaunch* launch = Gyrell::GameLaunch::IsEnabled() ? Gyrell::GameLaunch::Instance() : nullptr;
        if (!launch) return state;
        state["stage"] = launch->StageName();
        state["inited"] = launch->inited;
        state["gameVersion"] = launch->mGameVersion ? launch->mGameVersion->Val() : "";
        return state;
    });
    runtime.AddStateWriter("worlds", WorldsState);
    runtime.AddStateWriter("debug", [] {
        nlohmann::json state = nlohmann::json::object();
        state["isDebug"] = Tansy::DebugMgr::IsDebug();
        state["timeScale"] = engine::Time::timeScale();
        if (!Tansy::DebugMgr::IsEnabled()) return state;
        const Tansy::DebugMgr& debug = *Tansy::DebugMgr::Instance();
        nlohmann::json menus = nlohmann::json::array();
        for (const auto& menu : debug.Menus()) menus.push_back(menu.key ? menu.name + " [" + *menu.key + "]" : menu.name);
        state["menus"] = menus;
        state["statusLine"] = debug.ForeverText();
        return state;
    });
    runtime.AddStateWriter("scene", Gyrell::SceneState);
    runtime.AddStateWriter("offline", OfflineState);
    runtime.AddStateWriter("flying", FlyState);
    runtime.AddStateWriter("dailyLimits", DailyLimitsState);
    runtime.AddStateWriter("playTime", PlayTimeState);
    runtime.AddStateWriter("rating", RatingState);
    runtime.AddStateWriter("windows", WindowsState);
}
