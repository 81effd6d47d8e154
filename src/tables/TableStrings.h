#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text helpers of the table parser. Cells are UTF-8; trimming removes what the tables' authors
// see as white space, including the no-break and ideographic spaces a spreadsheet may leave.

// `text` without white space at either end: ASCII TAB, LF, VT, FF, CR and space, and the
// Unicode spaces U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
std::string_view TrimTableWhiteSpace(std::string_view text);

// Splits at every `separator`; empty pieces are kept ("a;;b" gives "a", "", "b"; "" gives one
// empty piece).
std::vector<std::string_view> SplitTableText(std::string_view text, char separator);

// Equal when the texts differ only in the letter case of ASCII letters.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

std::string ToLowerAscii(std::string_view text);
