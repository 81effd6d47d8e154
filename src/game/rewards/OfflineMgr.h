#pragma once

#include "framework/persist/ChangeEvent.h"
#include "framework/singleton/LogicSingleton.h"

#include <cstdint>
#include <memory>

namespace Tansy {
class LongCfgKey;
}

// Measures how long the player was away (unfocused, in the background or closed) and pays the
// offline earnings: a share of the income at once, and after a longer absence the offline
// window with a larger offer. Absences are wall-clock seconds, so they also span restarts.
class OfflineMgr : public LogicSingleton<OfflineMgr> {
public:
    // Switched on by the launcher's pre-init and again by Init; the launcher creates and
    // notifies the manager only while it is set.
    static inline bool IsEnabled = false;
    // Game seconds between the return and the payout.
    static constexpr float kPayoutDelaySeconds = 1;

    OfflineMgr();
    ~OfflineMgr() override;

    void Init() override;
    void Clear() {}

    // true: the player leaves (focus lost or quit); false: the player is back, and the absence
    // since the last leave is paid. Nothing is paid before a first leave was recorded, nor for
    // an absence below zero (the clock was set back while away).
    void OnPause(bool pauseStatus);

    // Raised with every measured absence, in seconds.
    Tansy::ChangeEvent<std::int64_t> OnOfflineSeconds;

    // Wall-clock seconds of the last leave or return; 0 = never recorded.
    std::int64_t mLastTimes() const;

private:
    // Caps the absence and schedules the payout, which reads the income when it runs.
    void OnOfflineSecondsLogic(std::int64_t secs);

    std::unique_ptr<Tansy::LongCfgKey> mKeyLastTimes;
};
