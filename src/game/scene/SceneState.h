#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Gyrell {

// The scene's part of the state dump: the world shown, each ball view (id, level, view state,
// position) and, per world, the coins credited at checkpoints and the number of passes.
nlohmann::json SceneState();

} // namespace Gyrell
