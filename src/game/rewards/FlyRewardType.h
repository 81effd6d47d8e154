#pragma once

#include "framework/util/EnumNames.h"

// What the flying bonus carries. Stored as an integer; the names are also object names.
enum class FlyRewardType : int { AddHero = 0, AutoCollect = 1, Boost = 2, Coin = 3, Profit = 4, SpecialHero = 5 };
constexpr auto EnumNamesOf(FlyRewardType) {
    return MakeEnumNames<FlyRewardType>({{FlyRewardType::AddHero, "AddHero"},
                                         {FlyRewardType::AutoCollect, "AutoCollect"},
                                         {FlyRewardType::Boost, "Boost"},
                                         {FlyRewardType::Coin, "Coin"},
                                         {FlyRewardType::Profit, "Profit"},
                                         {FlyRewardType::SpecialHero, "SpecialHero"}});
}
