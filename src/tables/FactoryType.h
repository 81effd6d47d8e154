#pragma once

#include "tables/TableEnum.h"

namespace Gyrell {

// Kind of world, read from the factory table's "FactoryType" column. No kind has the value 0:
// an empty cell reads as FactoryType(0), which matches none of them.
enum class FactoryType { A = 1, B = 2, C = 3 };

} // namespace Gyrell

template <>
struct TableEnum<Gyrell::FactoryType> {
    static constexpr TableEnumEntry<Gyrell::FactoryType> kEntries[] = {
        {Gyrell::FactoryType::A, "A"},
        {Gyrell::FactoryType::B, "B"},
        {Gyrell::FactoryType::C, "C"},
    };
};
