#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/dict/SerializableDictionary.h"

namespace SerializableDictionaryJson {

// `value` as a T, or nullopt when it does not fit: integers (and enumerations, by their
// number) must be whole numbers within T's range, floating values any number, booleans and
// strings their own JSON type. Other types go through nlohmann's own conversion.
template <class T>
std::optional<T> ValueAs(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) return value.get<bool>();
        return std::nullopt;
    } else if constexpr (std::is_enum_v<T>) {
        auto number = ValueAs<std::underlying_type_t<T>>(value);
        if (number) return static_cast<T>(*number);
        return std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
            return static_cast<T>(number);
        }
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (number > 0 && static_cast<std::uint64_t>(number) >
                                   static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                return std::nullopt;
            }
            return static_cast<T>(number);
        }
        if (value.is_number_float()) {
            // 5.0 is accepted as 5; 5.5 is not a count.
            const double number = value.get<double>();
            if (!std::isfinite(number) || std::trunc(number) != number ||
                number < static_cast<double>(std::numeric_limits<T>::min()) ||
                number > static_cast<double>(std::numeric_limits<T>::max())) {
                return std::nullopt;
            }
            return static_cast<T>(number);
        }
        return std::nullopt;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (value.is_number()) return value.get<T>();
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string()) return value.get<std::string>();
        return std::nullopt;
    } else {
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
}

// Replaces the entries of `dict` with the members of `object`, a JSON object of name → value
// (settings files hold the daily caps this way). `parseKey(name)` returns the key a member
// name stands for, or nullopt when it names none. A member whose name does not parse or whose
// value does not fit TValue is logged and skipped; when two names give the same key, the one
// later in the object's order (nlohmann orders members by name) wins. A JSON value that is not
// an object is logged and leaves `dict` untouched. Returns the number of entries loaded.
template <class TKey, class TValue, class TValueStorage, class KeyParser>
std::size_t Load(SerializableDictionaryBase<TKey, TValue, TValueStorage>& dict,
                 const nlohmann::json& object, KeyParser&& parseKey) {
    if (!object.is_object()) {
        engine::Log::Error(fmt::format(
            "SerializableDictionary: expected a JSON object of key to value, got {0}", object.type_name()));
        return 0;
    }
    dict.clear();
    for (const auto& [name, value] : object.items()) {
        const std::optional<TKey> key = parseKey(std::as_const(name));
        if (!key) {
            engine::Log::Warning(fmt::format("SerializableDictionary: skipped entry \"{0}\": unknown key", name));
            continue;
        }
        std::optional<TValue> parsed = ValueAs<TValue>(value);
        if (!parsed) {
            engine::Log::Warning(fmt::format(
                "SerializableDictionary: skipped entry \"{0}\": value {1} does not fit", name, value.dump()));
            continue;
        }
        dict.insert_or_assign(*key, std::move(*parsed));
    }
    return dict.size();
}

} // namespace SerializableDictionaryJson
