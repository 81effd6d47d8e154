#pragma once

#include "framework/util/EnumNames.h"

namespace Gyrell {

// Kind of world, read from the factory table's "FactoryType" column. No kind has the value 0:
// an empty cell reads as FactoryType(0), which matches none of them.
enum class FactoryType { A = 1, B = 2, C = 3 };
constexpr auto EnumNamesOf(FactoryType) {
    return MakeEnumNames<FactoryType>({{FactoryType::A, "A"}, {FactoryType::B, "B"}, {FactoryType::C, "C"}});
}

} // namespace Gyrell
