#pragma once

#include "tables/D2TableMgr.h"
#include "tables/InsertionOrderedMap.h"

#include "engine/core/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Loads table resources into row caches. Resources load synchronously, so a table is complete
// when its loader routine ends; the launcher runs the loaders one after another, and only one
// table may be loading at a time.
class BaseRefDataMgr {
public:
    // Receives the loaded resource, or nothing when it is missing.
    using TableTextCallback = std::function<void(const std::optional<TableText>&)>;

    // Table loads that have started and not finished, over all loaders.
    static int Pendings() { return sPendings; }
    // For tests and a fresh start-up only.
    static void SetPendings(int pendings) { sPendings = pendings; }

    // Loads the text resource at `filePath` (a leading UTF-8 byte order mark removed) and
    // passes it to `callback`. A missing resource is logged and passed on as nothing, so the
    // caller still finishes its load with an empty table.
    static void Load_RefData(std::string_view filePath, const TableTextCallback& callback);

    // A routine that loads one table into `table` (which must outlive the routine: the row
    // classes' caches live for the whole run). Without a path (or with an empty one) it loads
    // "refdata/" + the row class's short table name. It does nothing until started; it ends
    // once no table load is pending, waiting a frame at a time until then.
    template <class K, class T>
    static engine::Routine Co_LoadGeneric(InsertionOrderedMap<K, T>& table,
                                          std::optional<std::string> filePath = std::nullopt);

private:
    static inline int sPendings = 0;
};

template <class K, class T>
engine::Routine BaseRefDataMgr::Co_LoadGeneric(InsertionOrderedMap<K, T>& table, std::optional<std::string> filePath) {
    ++sPendings;
    const std::string path =
        filePath && !filePath->empty() ? *filePath : "refdata/" + D2TableMgr::ShortTableName<T>();
    Load_RefData(path, [&table](const std::optional<TableText>& resource) {
        TableInfo parsed = D2TableMgr::LoadTable(resource, D2TableMgr::kFieldLine, D2TableMgr::kContentLine);
        if (D2TableMgr::LoadByTable<K, T>(table, parsed)) --sPendings;
    });
    while (sPendings > 0) co_await engine::NextFrame();
}
