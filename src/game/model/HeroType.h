#pragma once

#include "framework/util/EnumNames.h"

namespace Gyrell {

// The look (and price factor) a world chose for one ball level. Stored as an integer.
enum class HeroType : int { Normal = 0, Rare = 1, Legend = 2 };
constexpr auto EnumNamesOf(HeroType) {
    return MakeEnumNames<HeroType>(
        {{HeroType::Normal, "Normal"}, {HeroType::Rare, "Rare"}, {HeroType::Legend, "Legend"}});
}

} // namespace Gyrell
