/*
 * Cuts table text into numbered lines, takes the field names from one of them and turns the data
 * lines after it into rows of trimmed cells keyed by field name. The resulting TableInfo is what
 * the templates in the header later read into typed rows. Problems with a single line are logged
 * and the loop goes on; a missing field line ends the parse. The failure helpers at the end serve
 * that second stage, one throwing and one logging what was caught.
 */
#include "tables/D2TableMgr.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cstddef>
#include <vector>

namespace {

struct NumberedLine {
    int number;
    std::string_view text;
};

// Splits at LF, drops a CR that ends a line, drops lines of zero length, numbers the rest from 1.
std::vector<NumberedLine> NumberLines(std::string_view text) {
    std::vector<NumberedLine> lines;
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view piece = text.substr(0, end);
        if (end != std::string_view::npos && piece.ends_with('\r')) piece.remove_suffix(1);
        // The number advances only for kept lines: "a\r\n\r\nb" gives "a" as 1 and "b" as 2.
        if (!piece.empty()) lines.push_back({++number, piece});
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

TableInfo D2TableMgr::LoadTable(const std::optional<TableText>& tableText, int fieldLine, int contentLine) {
    if (!tableText) return {};
    return LoadTableByText(tableText->name, tableText->text, fieldLine, contentLine);
}

TableInfo D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                      int contentLine) {
    TableInfo table;
    std::optional<std::vector<std::string>> fieldNames;
    for (const NumberedLine& line : NumberLines(tableText)) {
        // This test comes before the field line test, so a field line of only white space leaves
        // fieldNames unset and the first data line ends the parse.
        if (TrimTableWhiteSpace(line.text).empty()) continue;
        if (line.number == fieldLine) {
            fieldNames.emplace();
            for (std::string_view name : SplitTableText(line.text, '\t'))
                fieldNames->emplace_back(TrimTableWhiteSpace(name));
            continue;
        }
        if (line.number < contentLine) continue;
        if (!fieldNames) {
            engine::Log::Error(fmt::format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, tableName));
            // Rows are added only once fieldNames is set, so the table returned here is empty.
            return table;
        }

        std::vector<std::string_view> cells = SplitTableText(line.text, '\t');
        // A single cell is enough only when the table has at most one field. With three fields,
        // "7" is rejected, while "7" and "A" make a row whose third field is empty; cells beyond
        // the last field are ignored.
        if (cells.size() > 1 || cells.size() >= fieldNames->size()) {
            TableRow row;
            // A later field of the same name overwrites an earlier one.
            for (std::size_t i = 0; i < fieldNames->size(); ++i)
                row[(*fieldNames)[i]] = i < cells.size() ? std::string(TrimTableWhiteSpace(cells[i])) : std::string();
            // The key is the untrimmed cell, so "7" and "7 " are two rows here, although the row
            // itself stores both trimmed.
            const std::string key(cells.front());
            if (!table.TryAdd(key, std::move(row))) {
                const std::string failure = "An item with the same key has already been added. Key: " + key;
                engine::Log::Error(fmt::format("{0} {1} : 键:{2} , 行:{3}", failure, tableName, key, line.number));
            }
        } else {
            engine::Log::Error(fmt::format("这是一个空行,表:{0} , 行:{1}", tableName, line.number));
        }
    }
    return table;
}

void D2TableMgr::FailKey(std::string_view keyName, const std::string* keyText) {
    // Throwing leaves LoadGenericLineBySelf before it stores anything; LoadByTable catches the
    // error and goes on with the next row.
    if (!keyText) throw TableRowError(fmt::format("the table has no key field {0}", keyName));
    throw TableRowError(fmt::format("the key {0} cannot be read from \"{1}\"", keyName, *keyText));
}

void D2TableMgr::LogRowFailure(std::string_view shortTableName, int line, std::string_view failure) {
    engine::Log::Error(failure);
    engine::Log::Error(fmt::format("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", shortTableName, line));
}
