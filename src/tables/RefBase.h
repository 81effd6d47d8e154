#pragma once

#include "tables/TableEnum.h"
#include "tables/TableRow.h"
#include "tables/TableStrings.h"
#include "tables/TableValue.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised inside the load of one row when the row cannot be kept (an enumeration field is
// missing from the table, the key cannot be made). The table loader logs it and drops the row;
// it never leaves the loader.
class TableRowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of every table row class. A row class names its key field and, in LoadByLine, reads its
// columns with the typed readers below. The readers read the row being loaded; a bad cell is
// logged with the row's number and replaced by a default, so one bad cell never costs the table.
// The row being read is kept only between LoadByLine and ClearData.
class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase&) = default;
    RefBase(RefBase&&) = default;
    RefBase& operator=(const RefBase&) = default;
    RefBase& operator=(RefBase&&) = default;
    virtual ~RefBase() = default;

    // Name of the field whose cell keys the row in its cache.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Keeps `value` as the row being read and `line` as its number for messages. Row classes
    // call this first and then read their fields.
    virtual void LoadByLine(const TableRow& value, int line);
    // Forgets the row being read; called by the loader once the row is read.
    void ClearData() { mLineValue.clear(); }

    // Row number used in messages: a table's stored rows count from 3 in file order.
    int Line() const { return mLine; }

    // The typed readers. An absent field logs the cell error and gives the default; an empty
    // cell gives the default without a message.
    // Integer cell; text that is no integer reads 0 without a message.
    int GetInt(std::string_view key) const;
    // Decimal cell ("." decimal point, "," group separators, exponent); bad text reads 0
    // without a message.
    float GetFloat(std::string_view key) const;
    // "true"/"false" in any letter case; anything else logs the cell error and reads false.
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    // Enumerator named by the cell (any letter case) or given by its number; an unknown name
    // logs and reads the value 0. An absent field fails the whole row (TableRowError).
    template <TableEnumType E>
    E GetEnum(std::string_view key) const;
    // The cell split at ";" (empty pieces kept, each reading as the type's zero), each piece
    // read by ParseValue; a piece that cannot be read logs the cell error and is kept as the
    // type's zero, so positions in the list still match the authored ones.
    template <TableValueType T>
    std::vector<T> GetList(std::string_view key) const;
    // `orgi` split at `separator`, each piece read by ParseValue; an empty `orgi` logs and gives
    // the empty list; a piece that cannot be read logs and is kept as the type's zero.
    template <TableValueType T>
    static std::vector<T> GetList(std::string_view orgi, char separator);

    // Strict read of one value: exactly the empty text gives the type's zero ("" for text);
    // otherwise the trimmed text is parsed strictly (an empty int or float text and "0" read 0).
    // A failed parse logs the type, the value and the reason and gives nothing.
    template <TableValueType T>
    static std::optional<T> ParseValue(std::string_view value);

protected:
    // The cell of `key` in the row being read; nothing when the table has no such field.
    const std::string* Cell(std::string_view key) const;
    // Logs the cell error naming this row's class, its number, the field and the cell text.
    void LogCellError(std::string_view key, std::string_view cellText) const;

private:
    static void LogParseValueFailure(std::string_view typeName, std::string_view value, std::string_view failure);
    static void LogUnknownEnumerator(std::string_view key, std::string_view enumName, std::string_view text);
    static void LogEmptySource(std::string_view orgi);
    static void LogPieceFailure(std::string_view orgi);
    [[noreturn]] static void FailAbsentEnumField(std::string_view key, std::string_view enumName);

    TableRow mLineValue;  // the row being read, empty outside a load
    int mLine = 0;
};

template <TableEnumType E>
E RefBase::GetEnum(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        FailAbsentEnumField(key, engine::ShortTypeNameOf<E>());
    }
    if (cell->empty()) return static_cast<E>(0);
    if (std::optional<E> value = ParseTableEnum<E>(*cell)) return *value;
    LogUnknownEnumerator(key, engine::ShortTypeNameOf<E>(), *cell);
    return static_cast<E>(0);
}

template <TableValueType T>
std::vector<T> RefBase::GetList(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return {};
    }
    std::vector<T> list;
    if (cell->empty()) return list;
    for (std::string_view piece : SplitTableText(*cell, ';')) {
        if (std::optional<T> value = ParseValue<T>(piece)) {
            list.push_back(std::move(*value));
        } else {
            LogCellError(key, *cell);
            list.push_back(TableValue<T>::Zero());
        }
    }
    return list;
}

template <TableValueType T>
std::vector<T> RefBase::GetList(std::string_view orgi, char separator) {
    std::vector<T> list;
    if (orgi.empty()) {
        LogEmptySource(orgi);
        return list;
    }
    for (std::string_view piece : SplitTableText(orgi, separator)) {
        if (std::optional<T> value = ParseValue<T>(piece)) {
            list.push_back(std::move(*value));
        } else {
            LogPieceFailure(orgi);
            list.push_back(TableValue<T>::Zero());
        }
    }
    return list;
}

template <TableValueType T>
std::optional<T> RefBase::ParseValue(std::string_view value) {
    if (value.empty()) return TableValue<T>::Zero();
    std::string failure;
    if (std::optional<T> parsed = TableValue<T>::Parse(TrimTableWhiteSpace(value), failure)) return parsed;
    LogParseValueFailure(TableValue<T>::TypeName(), value, failure);
    return std::nullopt;
}
