#pragma once

#include "tables/TableEnum.h"

#include "engine/core/TypeName.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The value types a table cell can be read as, with their strict grammars. Each specialisation
// gives the type's name as the table logs print it, the value an empty cell reads as, and the
// strict parse of an already trimmed text: nothing on failure, with the reason in `failure`.
// The logs name the value types as the game has always printed them ("System.Int32"), so old
// and new logs of the same table fault read alike.
template <class T>
struct TableValue;

template <class T>
concept TableValueType = requires(std::string_view text, std::string& failure) {
    { TableValue<T>::TypeName() } -> std::convertible_to<std::string_view>;
    { TableValue<T>::Zero() } -> std::same_as<T>;
    { TableValue<T>::Parse(text, failure) } -> std::same_as<std::optional<T>>;
};

template <>
struct TableValue<std::int32_t> {
    static std::string_view TypeName() { return "System.Int32"; }
    static std::int32_t Zero() { return 0; }
    // An empty text reads as 0.
    static std::optional<std::int32_t> Parse(std::string_view trimmed, std::string& failure);
};

template <>
struct TableValue<std::int64_t> {
    static std::string_view TypeName() { return "System.Int64"; }
    static std::int64_t Zero() { return 0; }
    static std::optional<std::int64_t> Parse(std::string_view trimmed, std::string& failure);
};

template <>
struct TableValue<float> {
    static std::string_view TypeName() { return "System.Single"; }
    static float Zero() { return 0.0f; }
    // An empty text and "0" read as 0.
    static std::optional<float> Parse(std::string_view trimmed, std::string& failure);
};

template <>
struct TableValue<bool> {
    static std::string_view TypeName() { return "System.Boolean"; }
    static bool Zero() { return false; }
    static std::optional<bool> Parse(std::string_view trimmed, std::string& failure);
};

template <>
struct TableValue<std::string> {
    static std::string_view TypeName() { return "System.String"; }
    static std::string Zero() { return {}; }
    static std::optional<std::string> Parse(std::string_view trimmed, std::string& failure);
};

template <TableEnumType E>
struct TableValue<E> {
    static std::string_view TypeName() { return engine::FullTypeNameOf<E>(); }
    static E Zero() { return static_cast<E>(0); }
    static std::optional<E> Parse(std::string_view trimmed, std::string& failure) {
        std::optional<E> value = ParseTableEnum<E>(trimmed);
        if (!value) failure = "no enumerator of " + engine::ShortTypeNameOf<E>() + " has that name or value";
        return value;
    }
};
