/*
 * Reads a whole text as one decimal integer, with a single template behind both widths. White
 * space and a leading plus are removed first, then from_chars converts and checks the range.
 */
#include "framework/persist/IntegerText.h"

#include <charconv>

namespace Tansy {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

template <class Int>
bool TryParse(std::string_view text, Int& value) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars takes "-" but not "+"; a "+" may not be followed by another sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this test "+-5" would pass as -5.
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    Int parsed{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The pointer test refuses leftovers as in "12x"; `ec` covers missing digits and overflow.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

} // namespace

bool TryParseInt64Text(std::string_view text, std::int64_t& value) { return TryParse(text, value); }
bool TryParseInt32Text(std::string_view text, std::int32_t& value) { return TryParse(text, value); }

} // namespace Tansy
