#pragma once

#include <cstdint>
#include <string_view>

// Number and truth-value grammars of table cells. The point is the decimal separator whatever
// the machine's locale, so a table reads the same everywhere.

enum class NumberParse {
    Ok,
    BadFormat,   // the text is not in the grammar
    OutOfRange,  // in the grammar, but too large for the type
};

// Integer: optional ASCII white space, an optional "+" or "-", one or more ASCII digits,
// optional white space. `value` is changed only on Ok.
NumberParse ParseTableInt32(std::string_view text, std::int32_t& value);
NumberParse ParseTableInt64(std::string_view text, std::int64_t& value);

// Decimal: optional white space, an optional sign, digits with "," group separators allowed
// after the first digit of the integer part, an optional "." and fraction digits (at least one
// digit in all), an optional exponent ("e" or "E", optional sign, digits), optional white
// space. Values too small for a float read as zero; too large ones are OutOfRange (no
// infinities, no NaN: they would poison every sum they reach).
NumberParse ParseTableFloat(std::string_view text, float& value);

// "true" or "false" in any letter case, white space around ignored.
bool ParseTableBool(std::string_view text, bool& value);
