#pragma once

// Fills the game's row caches from table text, the way the loaders do.

#include "tables/TableTestSupport.h"

#include <string>
#include <vector>

namespace tables_test {

class RowTablesTest : public TablesTest {
protected:
    template <class T>
    static void LoadInto(const std::vector<std::string>& lines) {
        TableInfo parsed = D2TableMgr::LoadTableByText("Rows", Lines(lines), 2, 3);
        D2TableMgr::LoadByTable<int, T>(T::CacheMap(), parsed);
    }

    // Worlds 1..count, named Factory_<n>.
    static void LoadFactories(int count) {
        std::vector<std::string> lines = {"worlds", "Index\tTemplateName\tFactoryType"};
        for (int world = 1; world <= count; ++world)
            lines.push_back(std::to_string(world) + "\tFactory_" + std::to_string(world) + "\tA");
        LoadInto<Gyrell::RefFactory>(lines);
    }
};

} // namespace tables_test
