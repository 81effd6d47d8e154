#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Tansy {

// The text form of doubles in the save file and in other plain-text records.
//
// Written in the general form with 15 significant digits, so a value is rounded to 15
// significant digits: no digit grouping, "." as decimal point, trailing fraction zeros and a
// trailing point removed. The scientific form (mantissa, "E", sign, at least two exponent
// digits) is used when the decimal exponent is below -4 or at least 15:
// 1e15 → "1E+15", 0.00001 → "1E-05", 123456.5 → "123456.5", 0.1 + 0.2 → "0.3".
// Infinities and NaN are written "Infinity", "-Infinity" and "NaN".
std::string DoubleToText(double value);

// Room for the longest double text ("-1.23456789012345E-308" and the like).
using DoubleTextBuffer = std::array<char, 32>;
// The same text written into `out`, without allocating; the view points into `out`.
std::string_view DoubleToText(double value, DoubleTextBuffer& out);

// Reads the same form back, and also accepts leading and trailing white space, a leading "+"
// or "-", "," digit grouping in the integer part, a lower-case "e" and a missing integer or
// fraction part (".5", "5."). A value too large for a double reads as an infinity, one too
// small as zero. Returns false (and leaves `value` alone) for anything else.
bool TryParseDoubleText(std::string_view text, double& value);

} // namespace Tansy
