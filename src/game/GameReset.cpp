/*
 * Chains three teardown steps, rewards before the models they read.
 */
#include "game/GameReset.h"

#include "game/model/ModelManagers.h"
#include "game/rewards/RewardManagers.h"
#include "ui/WindowMgr.h"

void ResetGameForRun() {
    ResetRewardManagers();
    ResetModelManagers();
    WindowMgr::DestroyInstance();
}
