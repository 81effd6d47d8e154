/*
 * Gives read-only access to the GameLaunch singleton, looked up on each call.
 */
#include "game/model/LaunchTuning.h"

#include "app/GameLaunch.h"

namespace Gyrell {

const GameLaunch& LaunchTuning() { return *GameLaunch::Instance(); }

} // namespace Gyrell
