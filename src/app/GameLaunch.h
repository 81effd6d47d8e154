#pragma once

#include "app/Launch.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TuningSettings;

namespace Gyrell {

// The game's launcher: fills the start-up hooks and carries the economy's tuning values (its
// ModelSettings half, which the model reads).
class GameLaunch : public Launch<GameLaunch> {
public:
    // Applies the launcher's part of the tuning asset over the record's defaults.
    GameLaunch();
    ~GameLaunch() override;

    // The background music and the button click, through the data manager's switches.
    void PlayMusic();
    void StopMusic();
    void PlayButtonSound();

    // Game hooks of the per-frame tick.
    bool mIsUpdateFactoryDataMgr = true;
    bool mIsUpdateFactoryViewMgr = true;

    // The tuning asset as read at creation.
    const TuningSettings& Tuning() const { return *mTuning; }

protected:
    void OnVersionInit(const std::string& ver) override;
    void OnVersionUpgrade(const std::string& oldVer, const std::string& newVer) override;
    void OnPreInit() override;
    void OnProcessRefDatas(std::vector<engine::Routine>& co_list) override;
    void OnInitLogic() override;
    void OnLogicUpdate() override;

private:
    // The tuning asset as read at creation; its data-manager part is applied on the first frame.
    std::unique_ptr<TuningSettings> mTuning;
};

} // namespace Gyrell
