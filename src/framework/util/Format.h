#pragma once

#include "framework/util/EnumNames.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// One argument of a composite format, captured by value except for borrowed text, which must
// outlive the Format call (it always does when the argument is written in the call).
//
// What each kind prints without a format: integers in decimal; doubles in the general
// form with 15 significant digits and floats with 7 (0.1f → "0.1", 1e15 → "1E+15"); bools as
// "True" / "False"; enumerators by name (see EnumNames.h), or as their integer when the
// enumeration has no name table; text as it is. A class with a ToString(const T&) found by
// argument-dependent lookup prints as that text.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Double, Float, Bool, Char, Text, Enum };

    template <class T>
    FormatArg(const T& value);  // NOLINT: implicit on purpose, so Format(…) takes plain values

    Kind GetKind() const { return mKind; }
    // Integers and enumerators: the value, and the same bits read as unsigned.
    bool IsSigned() const { return mIsSigned; }
    std::int64_t SignedValue() const { return mSigned; }
    std::uint64_t UnsignedValue() const { return mUnsigned; }
    double DoubleValue() const { return mDouble; }
    bool BoolValue() const { return mSigned != 0; }
    // Bits of the integer or enumeration type, for the two's complement of hexadecimal text.
    int Bits() const { return mBits; }
    // Text, a char, or an enumerator's name.
    std::string_view Text() const { return mOwnsText ? std::string_view(mOwned) : mBorrowed; }

private:
    template <class Int>
    void SetInteger(Int value);
    void SetOwnedText(std::string text) {
        mOwned = std::move(text);
        mOwnsText = true;
    }

    Kind mKind = Kind::Text;
    std::int64_t mSigned = 0;
    std::uint64_t mUnsigned = 0;
    double mDouble = 0.0;
    int mBits = 0;
    bool mIsSigned = false;
    std::string_view mBorrowed;
    std::string mOwned;
    bool mOwnsText = false;
};

// Fills a composite format in the style of the game's texts: "{0}", "{1}", … stand for the
// arguments by index, in any order and as often as wanted; "{{" and "}}" are literal braces.
// A placeholder reads {index[,alignment][:format]}: a positive alignment pads with blanks on
// the left to that width, a negative one on the right. Formats for numbers are a letter and an
// optional precision of up to two digits:
//   F fixed ("{0:F1}" of 2.25 → "2.3"), N fixed with "," grouping ("{0:N0}" of 1234567 →
//   "1,234,567"), P percent (×100, then "%" with no blank: "{0:P0}" of 0.25 → "25%"),
//   E scientific ("1.234500E+003"), G general, R round-trip (floating point only),
//   D decimal digits padded with zeros and X / x hexadecimal (integers and enumerators only).
// F, N and P default to two decimals, E to six. Fixed and other decimal forms round half away
// from zero, on 15 significant digits for doubles and 7 for floats (see DecimalNumber.h).
// Enumerators take G or F (the name), D (the integer) and X; text, chars and bools ignore any
// format, as the game's texts always have.
//
// A bad composite never fails the caller: a placeholder with an index beyond the arguments,
// an unsupported format or broken syntax is left in the text exactly as written, a lone "}"
// stays, an unclosed "{" keeps the rest of the text as it is, and one error line naming every
// fault of the call is logged.
std::string FormatList(std::string_view composite, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view composite, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(composite, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(composite, list);
    }
}

template <class T>
FormatArg::FormatArg(const T& value) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, bool>) {
        mKind = Kind::Bool;
        mSigned = value ? 1 : 0;
    } else if constexpr (std::is_same_v<Plain, char>) {
        mKind = Kind::Char;
        SetOwnedText(std::string(1, value));
    } else if constexpr (std::is_enum_v<Plain>) {
        SetInteger(static_cast<std::underlying_type_t<Plain>>(value));
        mKind = Kind::Enum;
        if constexpr (NamedEnum<Plain>) {
            SetOwnedText(ToString(value));
        } else {
            SetOwnedText(mIsSigned ? std::to_string(mSigned) : std::to_string(mUnsigned));
        }
    } else if constexpr (std::is_integral_v<Plain>) {
        SetInteger(value);
    } else if constexpr (std::is_same_v<Plain, float>) {
        mKind = Kind::Float;
        mDouble = value;
    } else if constexpr (std::is_floating_point_v<Plain>) {
        mKind = Kind::Double;
        mDouble = static_cast<double>(value);
    } else if constexpr (std::is_same_v<Plain, const char*> || std::is_same_v<Plain, char*>) {
        mKind = Kind::Text;
        mBorrowed = value != nullptr ? std::string_view(value) : std::string_view();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        mKind = Kind::Text;
        mBorrowed = std::string_view(value);
    } else if constexpr (requires { { ToString(value) } -> std::convertible_to<std::string>; }) {
        mKind = Kind::Text;
        SetOwnedText(std::string(ToString(value)));
    } else {
        static_assert(sizeof(T) == 0, "Format: this argument type has no text form");
    }
}

template <class Int>
void FormatArg::SetInteger(Int value) {
    mBits = static_cast<int>(sizeof(Int) * 8);
    mIsSigned = std::is_signed_v<Int>;
    mKind = mIsSigned ? Kind::Signed : Kind::Unsigned;
    mSigned = static_cast<std::int64_t>(value);
    mUnsigned = static_cast<std::uint64_t>(value);
}
