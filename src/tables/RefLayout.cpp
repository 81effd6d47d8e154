/*
 * Fills layout rows from parsed table lines and answers lookups by world and level from one shared
 * cache. A lookup tries the asked world as given first, and only then the world that RefFactory
 * maps it to, so a listed row wins over a wrapped one.
 */
#include "tables/RefLayout.h"

#include "engine/core/Log.h"
#include "tables/RefFactory.h"

#include <fmt/format.h>

namespace Gyrell {
namespace {

const RefLayout* FindFirst(int factoryID, int level) {
    for (const auto& [layoutID, row] : RefLayout::CacheMap())
        if (row.FactoryID() == factoryID && row.Level() == level) return &row;
    return nullptr;
}

} // namespace

void RefLayout::LoadByLine(const TableRow& value, int line) {
    RefBase::LoadByLine(value, line);
    mLayoutID = GetInt("LayoutID");
    mFactoryID = GetInt("FactoryID");
    mLevel = GetInt("Level");
    mTemplateName = GetString("TemplateName");
    mHeroMaxNum = GetInt("HeroMaxNum");
}

InsertionOrderedMap<int, RefLayout>& RefLayout::CacheMap() {
    // Built on the first call, so static initialisation order in other source files does not
    // matter.
    static InsertionOrderedMap<int, RefLayout> cache;
    return cache;
}

int RefLayout::MaxRefLayoutLevel(int /*facID*/) { return kMaxLayoutLevel; }

std::optional<RefLayout> RefLayout::GetByKeys(int facID, int level) {
    if (const RefLayout* exact = FindFirst(facID, level)) return *exact;
    const int real = RefFactory::Loop2RealFacID(facID);
    if (const RefLayout* wrapped = FindFirst(real, level)) {
        // Working on a copy leaves the cached row untouched. LayoutID in the copy still names the
        // wrapped row.
        RefLayout copy = *wrapped;
        copy.mFactoryID = facID;
        return copy;
    }
    engine::Log::Error(fmt::format("error RefBallLayout key: facID {0} realFacID {1} level {2}", facID, real, level));
    return std::nullopt;
}

} // namespace Gyrell
