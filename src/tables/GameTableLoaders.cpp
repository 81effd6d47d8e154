/*
 * Builds the loader routines without starting them. Each path is resolved through projectResPath
 * right here, so that function is not needed once the list is returned, and an empty result makes
 * the loader fall back to its default path.
 */
#include "tables/GameTableLoaders.h"

#include "tables/BaseRefDataMgr.h"
#include "tables/RefFactory.h"
#include "tables/RefHero.h"
#include "tables/RefLayout.h"

namespace Gyrell {

std::vector<engine::Routine> GameTableLoaders(const std::function<std::string(std::string_view)>& projectResPath) {
    std::vector<engine::Routine> loaders;
    loaders.push_back(
        BaseRefDataMgr::Co_LoadGeneric<int, RefFactory>(RefFactory::CacheMap(), projectResPath("Refdata/Factory")));
    loaders.push_back(BaseRefDataMgr::Co_LoadGeneric<int, RefHero>(RefHero::CacheMap(), projectResPath("Refdata/Hero")));
    loaders.push_back(
        BaseRefDataMgr::Co_LoadGeneric<int, RefLayout>(RefLayout::CacheMap(), projectResPath("Refdata/Layout")));
    return loaders;
}

} // namespace Gyrell
