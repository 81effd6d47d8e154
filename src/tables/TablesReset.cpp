/*
 * Clears the static caches themselves, so layout lookups find nothing until rows are loaded again.
 */
#include "tables/TablesReset.h"

#include "tables/RefFactory.h"
#include "tables/RefHero.h"
#include "tables/RefLayout.h"

namespace Gyrell {

void ResetTablesForRun() {
    RefFactory::CacheMap().Clear();
    RefHero::CacheMap().Clear();
    RefLayout::CacheMap().Clear();
}

} // namespace Gyrell
