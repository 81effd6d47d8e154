#pragma once

#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Gyrell {

// The loader routines of the game's tables in their start-up order: factory, ball, layout,
// reading ProjectResPath("Refdata/Factory"), ("Refdata/Hero") and ("Refdata/Layout") into the
// caches of RefFactory, RefHero and RefLayout. Run them one after another, each to its end.
std::vector<engine::Routine> GameTableLoaders(const std::function<std::string(std::string_view)>& projectResPath);

} // namespace Gyrell
