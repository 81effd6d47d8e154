/*
 * Holds the row being read and turns its text cells into typed values for the row classes. A row
 * class's LoadByLine first calls the base version, which stores the row and its number, and then
 * reads its fields, each reader going through Cell. The loader clears the stored cells afterwards,
 * but the row number stays.
 */
#include "tables/RefBase.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "tables/TableNumbers.h"

#include <fmt/format.h>

#include <typeinfo>

void RefBase::LoadByLine(const TableRow& value, int line) {
    // The cells are copied, so the readers do not depend on the caller's row.
    mLineValue = value;
    mLine = line;
}

// The pointer refers into mLineValue and is good only until ClearData or the next LoadByLine.
// After ClearData each field counts as absent.
const std::string* RefBase::Cell(std::string_view key) const {
    auto it = mLineValue.find(key);
    return it == mLineValue.end() ? nullptr : &it->second;
}

void RefBase::LogCellError(std::string_view key, std::string_view cellText) const {
    // RefBase is polymorphic, so typeid(*this) names the derived row class.
    engine::Log::Error(fmt::format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", engine::FullTypeName(typeid(*this)),
                                   mLine, key, cellText));
}

int RefBase::GetInt(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return 0;
    }
    std::int32_t value = 0;
    // Any outcome but Ok gives 0, so a caller cannot tell a bad cell from an authored 0.
    return ParseTableInt32(*cell, value) == NumberParse::Ok ? value : 0;
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return 0.0f;
    }
    float value = 0;
    return ParseTableFloat(*cell, value) == NumberParse::Ok ? value : 0.0f;
}

bool RefBase::GetBool(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return false;
    }
    // Tested before parsing, since an empty cell would otherwise risk being logged as bad.
    if (cell->empty()) return false;
    bool value = false;
    if (ParseTableBool(*cell, value)) return value;
    LogCellError(key, *cell);
    return false;
}

std::string RefBase::GetString(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return {};
    }
    return *cell;
}

void RefBase::LogParseValueFailure(std::string_view typeName, std::string_view value, std::string_view failure) {
    engine::Log::Error(fmt::format("ParseValue type:{0}, value:{1}, failed: {2}", typeName, value, failure));
}

void RefBase::LogUnknownEnumerator(std::string_view key, std::string_view enumName, std::string_view text) {
    engine::Log::Error(
        fmt::format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", key, enumName, text));
}

void RefBase::LogEmptySource(std::string_view orgi) { engine::Log::Error(fmt::format("原字符串{0}：为空", orgi)); }

void RefBase::LogPieceFailure(std::string_view orgi) {
    engine::Log::Error(fmt::format("字符串转换失败,原字符串为{0}", orgi));
}

void RefBase::FailAbsentEnumField(std::string_view key, std::string_view enumName) {
    // The exception passes through the row class's LoadByLine before the row is stored, so no
    // half-read row reaches the cache.
    throw TableRowError(fmt::format("the table has no field {0}, so the row has no {1}", key, enumName));
}
