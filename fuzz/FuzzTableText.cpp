// The tab-separated table text, as a modder or a damaged asset could hand it to the loader:
// both stages for each of the game's three tables. Any input must load or be logged and
// dropped, never crash.

#include "engine/core/Log.h"
#include "tables/D2TableMgr.h"
#include "tables/RefFactory.h"
#include "tables/RefHero.h"
#include "tables/RefLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = D2TableMgr::LoadTableByText("Fuzz", text, D2TableMgr::kFieldLine, D2TableMgr::kContentLine);
    Gyrell::RefFactory::CacheMap().Clear();
    Gyrell::RefHero::CacheMap().Clear();
    Gyrell::RefLayout::CacheMap().Clear();
    D2TableMgr::LoadByTable(Gyrell::RefFactory::CacheMap(), parsed);
    D2TableMgr::LoadByTable(Gyrell::RefHero::CacheMap(), parsed);
    D2TableMgr::LoadByTable(Gyrell::RefLayout::CacheMap(), parsed);
    return 0;
}
