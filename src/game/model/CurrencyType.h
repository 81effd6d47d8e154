#pragma once

#include "framework/util/EnumNames.h"

// The game's two balances: coins (Cash) and diamonds. Tags the currency of a coin flight.
enum class CurrencyType : int { Cash = 0, Diamond = 1 };
constexpr auto EnumNamesOf(CurrencyType) {
    return MakeEnumNames<CurrencyType>({{CurrencyType::Cash, "Cash"}, {CurrencyType::Diamond, "Diamond"}});
}
