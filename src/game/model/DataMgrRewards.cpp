#include "game/model/DataMgr.h"

#include "engine/core/Time.h"
#include "game/rewards/PlayTimeMgr.h"

// The first 180 s of the very first run, in real seconds since launch.
bool DataMgr::IsIgnoreRewardAD() const {
    constexpr float kFirstPlayHoldSeconds = 180;
    return PlayTimeMgr::IsEnabled && PlayTimeMgr::HasInstance() && PlayTimeMgr::Instance()->IsFirstPlay() &&
           engine::Time::unscaledTime() < kFirstPlayHoldSeconds;
}
