#pragma once

namespace Gyrell {

class GameLaunch;

// The launcher, which carries the economy's tuning values (prices, costs, key scheme). Found in
// the current scene, or created there on first use like every scene singleton.
const GameLaunch& LaunchTuning();

} // namespace Gyrell
