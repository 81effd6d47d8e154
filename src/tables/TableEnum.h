#pragma once

#include "framework/util/EnumNames.h"
#include "tables/TableNumbers.h"
#include "tables/TableStrings.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

// An enumeration that table cells may name. An enumeration with the game's name table
// (EnumNamesOf, framework/util/EnumNames.h) can be read from cells as it is; another one opts in
// by specialising TableEnum with the list of its enumerators, beside its declaration:
//
//     template <> struct TableEnum<Color> {
//         static constexpr TableEnumEntry<Color> kEntries[] = {{Color::Red, "Red"}, ...};
//     };
template <class E>
struct TableEnumEntry {
    E value;
    std::string_view name;
};

template <class E>
struct TableEnum;

// The names the enumeration declares once for logs and keys serve the tables too.
template <NamedEnum E>
struct TableEnum<E> {
    static constexpr auto kEntries = EnumNameTable<E>();
};

template <class E>
concept TableEnumType = std::is_enum_v<E> && requires {
    { TableEnum<E>::kEntries[0].name } -> std::convertible_to<std::string_view>;
};

// The enumerator named by `text` (ASCII letter case ignored) or whose value `text` gives as an
// integer ("2", "+2"); white space around the text is ignored. A number that no listed
// enumerator has reads as nothing, like an unknown name: the tables never hold such values.
template <TableEnumType E>
std::optional<E> ParseTableEnum(std::string_view text) {
    text = TrimTableWhiteSpace(text);
    if (text.empty()) return std::nullopt;
    const char first = text.front();
    const bool numeric = (first >= '0' && first <= '9') || first == '+' || first == '-';
    std::int64_t number = 0;
    if (numeric && ParseTableInt64(text, number) != NumberParse::Ok) return std::nullopt;
    for (const auto& entry : TableEnum<E>::kEntries) {
        if (numeric ? static_cast<std::int64_t>(entry.value) == number : EqualsIgnoreAsciiCase(entry.name, text))
            return entry.value;
    }
    return std::nullopt;
}
