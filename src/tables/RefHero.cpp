/*
 * Reads hero rows and finds one by world and level instead of by HeroID. GetByKeys tries the exact
 * pair, then the wrapped world, then the wrapped level too. World wrapping comes from RefFactory,
 * so the factory table must be loaded before these lookups give wrapped results.
 */
#include "tables/RefHero.h"

#include "engine/core/Log.h"
#include "tables/RefFactory.h"

#include <fmt/format.h>

#include <cstdint>

namespace Gyrell {
namespace {

// Listed worlds 1-4 have 16 ball levels, the others 8.
constexpr int kLongWorldCount = 4;
// These counts are not derived from the rows; if the table's levels change, they must change too,
// or LoopLevel leads to wrong or absent rows.
constexpr int kLongWorldLevels = 16;
constexpr int kShortWorldLevels = 8;

// The result points into the cache; GetByKeys copies it before changing a field.
const RefHero* FindFirst(int factoryID, int level) {
    for (const auto& [heroID, row] : RefHero::CacheMap())
        if (row.FactoryID() == factoryID && row.Level() == level) return &row;
    return nullptr;
}

} // namespace

void RefHero::LoadByLine(const TableRow& value, int line) {
    RefBase::LoadByLine(value, line);
    mHeroID = GetInt("HeroID");
    mFactoryID = GetInt("FactoryID");
    mLevel = GetInt("Level");
    mTemplateNormal = GetString("Template_Normal");
    mTemplateRare = GetString("Template_Rare");
    mTemplateLegend = GetString("Template_Legend");
}

InsertionOrderedMap<int, RefHero>& RefHero::CacheMap() {
    static InsertionOrderedMap<int, RefHero> cache;
    return cache;
}

int RefHero::MaxRefHeroLevel(int facID) {
    const int real = RefFactory::Loop2RealFacID(facID);
    return real >= 1 && real <= kLongWorldCount ? kLongWorldLevels : kShortWorldLevels;
}

// Level 10 stays 10 in world 2 (9 % 16 + 1) but becomes 2 in listed world 5 (9 % 8 + 1).
int RefHero::LoopLevel(int facID, int level) {
    // In 64 bits, so level - 1 cannot overflow.
    return static_cast<int>((static_cast<std::int64_t>(level) - 1) % MaxRefHeroLevel(facID) + 1);
}

std::optional<RefHero> RefHero::GetByKeys(int facID, int level) {
    if (const RefHero* exact = FindFirst(facID, level)) return *exact;
    const int real = RefFactory::Loop2RealFacID(facID);
    if (const RefHero* sameLevel = FindFirst(real, level)) {
        RefHero copy = *sameLevel;
        copy.mFactoryID = facID;
        return copy;
    }
    if (const RefHero* wrappedLevel = FindFirst(real, LoopLevel(facID, level))) {
        RefHero copy = *wrappedLevel;
        // HeroID keeps the source row's number, so it does not tell copies apart.
        copy.mFactoryID = facID;
        copy.mLevel = level;
        return copy;
    }
    engine::Log::Error(fmt::format("error RefMergeHero key: facID {0} realFacID {1} level {2}", facID, real, level));
    return std::nullopt;
}

} // namespace Gyrell
