#pragma once

#include "tables/InsertionOrderedMap.h"
#include "tables/RefBase.h"
#include "tables/TableEnum.h"
#include "tables/TableNumbers.h"
#include "tables/TableRow.h"
#include "tables/TableStrings.h"

#include "engine/core/TypeName.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// A loaded text resource: `name` is its file name without folders and extension ("Factory").
struct TableText {
    std::string name;
    std::string text;
};

// Turns table text into rows in two stages. The first stage splits the text into lines and
// cells and keys every row by its first cell; the second builds typed rows of a row class and
// stores them in that class's cache. Bad data is logged and skipped at the smallest unit: a
// cell, a row or the table; parsing never stops start-up.
//
// Text format: lines end at LF (a CR before the LF belongs to the line end, so CR LF files
// read exactly like LF files); completely empty lines are dropped before numbering, the others
// are numbered from 1, and a line that is only white space is skipped but keeps its number.
// Line `fieldLine` holds TAB-separated field names; data rows start at line `contentLine`.
class D2TableMgr {
public:
    // The game's tables keep free text on line 1, field names on line 2 and data from line 3.
    static constexpr int kFieldLine = 2;
    static constexpr int kContentLine = 3;
    // The first row of the second stage is reported as row 3, whatever lines were skipped.
    static constexpr int kFirstRowNumber = 3;

    // The parsed rows of a loaded resource, named after it in messages; nothing loaded gives
    // the empty table.
    static TableInfo LoadTable(const std::optional<TableText>& tableText, int fieldLine, int contentLine);

    // First stage. Rows keep file order under the raw text of their first cell; a row whose
    // first cell repeats an earlier one is logged and dropped (the earlier row stays).
    static TableInfo LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                     int contentLine);

    // Second stage: fills `table` with one T per parsed row. A row that fails is logged and
    // dropped; a later row with the key of an earlier one replaces it. Always true.
    template <class K, class T>
    static bool LoadByTable(InsertionOrderedMap<K, T>& table, const TableInfo& tableInfo);

    // Builds one T from `value` (reported as row `line`) and stores it under its key. Throws
    // when the row cannot be kept; LoadByTable catches and logs.
    template <class K, class T>
    static void LoadGenericLineBySelf(InsertionOrderedMap<K, T>& table, const TableRow& value, int line);

    // The row class's name without its "Ref" prefix, in lower case: "factory" for RefFactory.
    template <class T>
    static std::string ShortTableName() {
        const std::string& name = engine::ShortTypeNameOf<T>();
        return ToLowerAscii(name.size() > 3 ? std::string_view(name).substr(3) : std::string_view{});
    }

private:
    template <class K>
    static K MakeKey(const std::string* keyText, std::string_view keyName);
    [[noreturn]] static void FailKey(std::string_view keyName, const std::string* keyText);
    static void LogRowFailure(std::string_view shortTableName, int line, std::string_view failure);
};

template <class K, class T>
bool D2TableMgr::LoadByTable(InsertionOrderedMap<K, T>& table, const TableInfo& tableInfo) {
    const std::string shortName = ShortTableName<T>();
    int line = kFirstRowNumber;
    for (const auto& [firstCell, row] : tableInfo) {
        try {
            LoadGenericLineBySelf<K, T>(table, row, line);
        } catch (const std::exception& failure) {
            LogRowFailure(shortName, line, failure.what());
        } catch (...) {
            LogRowFailure(shortName, line, "unknown failure");
        }
        ++line;
    }
    return true;
}

template <class K, class T>
void D2TableMgr::LoadGenericLineBySelf(InsertionOrderedMap<K, T>& table, const TableRow& value, int line) {
    static_assert(std::is_base_of_v<RefBase, T>, "table rows derive from RefBase");
    T row;
    const std::string keyName = row.GetFirstKeyName();
    auto keyCell = value.find(keyName);
    K key = MakeKey<K>(keyCell == value.end() ? nullptr : &keyCell->second, keyName);
    row.LoadByLine(value, line);
    row.ClearData();
    table.Set(key, std::move(row));
}

template <class K>
K D2TableMgr::MakeKey(const std::string* keyText, std::string_view keyName) {
    if constexpr (std::is_same_v<K, std::int32_t>) {
        // A key cell that is no integer keys its row as 0, as an unset int would.
        std::int32_t key = 0;
        if (keyText && ParseTableInt32(*keyText, key) != NumberParse::Ok) key = 0;
        return key;
    } else if constexpr (std::is_same_v<K, std::string>) {
        if (!keyText) FailKey(keyName, keyText);
        return *keyText;
    } else {
        static_assert(TableEnumType<K>, "table keys are int, std::string or a table enumeration");
        std::optional<K> key = keyText ? ParseTableEnum<K>(*keyText) : std::nullopt;
        if (!key) FailKey(keyName, keyText);
        return *key;
    }
}
