#pragma once

#include "framework/util/EnumNames.h"

namespace Gyrell {

// Where a ball view is between its creation and rolling on the track (stored as int).
enum class HeroState { None = 0, Queue = 1, Physic = 2, Disappear = 3, Fly = 4 };
constexpr auto EnumNamesOf(HeroState) {
    return MakeEnumNames<HeroState>({{HeroState::None, "None"},
                                     {HeroState::Queue, "Queue"},
                                     {HeroState::Physic, "Physic"},
                                     {HeroState::Disappear, "Disappear"},
                                     {HeroState::Fly, "Fly"}});
}

} // namespace Gyrell
