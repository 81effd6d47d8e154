#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Names of enumerators, declared once beside the enumeration, for logs, keys and tables.
//
// An enumeration opts in with a function found by argument-dependent lookup, in its own
// namespace:
//
//     enum class HeroType { Normal = 0, Rare = 1, Legend = 2 };
//     constexpr auto EnumNamesOf(HeroType) {
//         return MakeEnumNames<HeroType>({{HeroType::Normal, "Normal"},
//                                         {HeroType::Rare, "Rare"},
//                                         {HeroType::Legend, "Legend"}});
//     }
//
// and then gets ToString(e) and TryParse(text, e). Names must be unique (checked at compile
// time); several names may share a value, and ToString gives the first.

template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class E, std::size_t N>
constexpr std::array<EnumName<E>, N> MakeEnumNames(const EnumName<E> (&entries)[N]) {
    return std::to_array(entries);
}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNamesOf(e) };
};

namespace enum_names_detail {

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualNames(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ignoreCase ? LowerAscii(a[i]) != LowerAscii(b[i]) : a[i] != b[i]) return false;
    }
    return true;
}

template <class Table>
constexpr bool HasUniqueNames(const Table& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].name.empty()) return false;
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            if (table[i].name == table[j].name) return false;
        }
    }
    return true;
}

constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace enum_names_detail

// The table of a named enumeration, checked once per type at compile time.
template <NamedEnum E>
constexpr auto EnumNameTable() {
    constexpr auto kTable = EnumNamesOf(E{});
    static_assert(enum_names_detail::HasUniqueNames(kTable), "enumerator names must be unique and not empty");
    return kTable;
}

// The name of `value`, or nothing when no enumerator has that value.
template <NamedEnum E>
constexpr std::optional<std::string_view> FindEnumName(E value) {
    for (const auto& entry : EnumNameTable<E>()) {
        if (entry.value == value) return entry.name;
    }
    return std::nullopt;
}

template <NamedEnum E>
constexpr bool IsDefined(E value) {
    return FindEnumName(value).has_value();
}

// The enumerator's name; a value without a name prints as its integer ("7"), so a stray value
// in a log still says what it was.
template <NamedEnum E>
std::string ToString(E value) {
    if (auto name = FindEnumName(value)) return std::string(*name);
    using Underlying = std::underlying_type_t<E>;
    if constexpr (std::is_signed_v<Underlying>) {
        return std::to_string(static_cast<long long>(value));
    } else {
        return std::to_string(static_cast<unsigned long long>(value));
    }
}

// Reads an enumerator from its name (exact letter case unless `ignoreCase`) or from an integer
// text of the underlying type ("2", "-1", "+3"); white space around the text is ignored. An
// integer is accepted even when no enumerator has that value (use IsDefined to tell). On
// failure `value` becomes the enumerator with value 0 and the result is false.
template <NamedEnum E>
bool TryParse(std::string_view text, E& value, bool ignoreCase = false) {
    using enum_names_detail::IsSpace;
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    value = E{};
    if (text.empty()) return false;

    const char first = text.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        const std::string_view digits = first == '+' ? text.substr(1) : text;
        if (first == '+' && (digits.empty() || digits.front() == '-')) return false;
        std::underlying_type_t<E> number{};
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return false;
        value = static_cast<E>(number);
        return true;
    }
    for (const auto& entry : EnumNameTable<E>()) {
        if (enum_names_detail::EqualNames(entry.name, text, ignoreCase)) {
            value = entry.value;
            return true;
        }
    }
    return false;
}
