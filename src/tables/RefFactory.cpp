/*
 * Reads factory rows and answers lookups for any world number, first by the exact key and then by
 * the wrapped one. Wrapping counts the cached rows, so it relies on their Index values running
 * from 1 to n.
 */
#include "tables/RefFactory.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <string>

namespace Gyrell {

void RefFactory::LoadByLine(const TableRow& value, int line) {
    RefBase::LoadByLine(value, line);
    mIndex = GetInt("Index");
    mTemplateName = GetString("TemplateName");
    mFactoryType = GetEnum<Gyrell::FactoryType>("FactoryType");
}

InsertionOrderedMap<int, RefFactory>& RefFactory::CacheMap() {
    static InsertionOrderedMap<int, RefFactory> cache;
    return cache;
}

// With 3 rows, 5 gives 4 % 3 + 1 = 2, and 0 gives -1 % 3 + 1 = 0.
int RefFactory::Loop2RealFacID(int facID) {
    const auto count = static_cast<std::int64_t>(CacheMap().Size());
    if (count == 0) return facID;
    // In 64 bits, so facID - 1 cannot overflow; the result lies between 1 - n and n.
    return static_cast<int>((static_cast<std::int64_t>(facID) - 1) % count + 1);
}

std::optional<RefFactory> RefFactory::GetRef(int facID) {
    if (const RefFactory* listed = CacheMap().Find(facID)) return *listed;
    if (const RefFactory* wrapped = CacheMap().Find(Loop2RealFacID(facID))) {
        // Changing a copy leaves the cached row with its own Index.
        RefFactory copy = *wrapped;
        copy.mIndex = facID;
        return copy;
    }
    engine::Log::Error("error RefMap key:" + std::to_string(facID));
    return std::nullopt;
}

} // namespace Gyrell
