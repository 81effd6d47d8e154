#pragma once

#include "engine/core/Routine.h"
#include "game/model/ModelSettings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct ObjectTemplate;
}
namespace Tansy {
class StringCfgKey;
}

// The game-independent half of the launcher: start-up order, the per-frame driver of the
// managers, focus, quit and save. The concrete launcher fills the hooks. The launcher carries
// the model's settings record and publishes it (ModelSettings::Current) from its creation
// until it dies.
class LaunchBase : public Gyrell::ModelSettings {
public:
    LaunchBase();
    virtual ~LaunchBase();
    LaunchBase(const LaunchBase&) = delete;
    LaunchBase& operator=(const LaunchBase&) = delete;

    std::vector<const engine::ObjectTemplate*> mUITemplates;  // window templates, registered at start-up
    bool inited = false;                                       // the logic set-up has completed
    std::unique_ptr<Tansy::StringCfgKey> mGameVersion;                // "Game_Version": last version that ran
    bool mIsUpdateDataMgr = true;
    bool mIsUpdateOtherMgr = true;
    bool mIsUpdateCameraMgr = true;
    bool mIsUpdateGameLogic = true;

    // Where the launcher is in its start-up, for the state dump.
    std::string_view StageName() const;

protected:
    virtual void OnVersionInit(const std::string& /*ver*/) {}
    virtual void OnVersionUpgrade(const std::string& /*oldVer*/, const std::string& /*newVer*/) {}
    virtual void OnPreInit() {}
    virtual void OnProcessRefDatas(std::vector<engine::Routine>& /*co_list*/) {}
    virtual void OnInitLogic() {}
    virtual void OnLogicUpdate() {}

    // Called by the component half, in the engine's notification order.
    void LaunchAwake();
    void LaunchFirstFrame();
    void LaunchUpdate();
    void LaunchFocus(bool focus);
    void LaunchQuit();
    void SaveData();

private:
    enum class Stage { Created, Loading, SettingUp, Running };

    engine::Routine ClientInit();
    engine::Routine LoadRefDatas();
    void InitLogic();
    void CheckVersion();

    Stage mStage = Stage::Created;
};
