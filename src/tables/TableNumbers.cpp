/*
 * Turns cell text into integers, floats and truth values without consulting the locale. Each
 * parser trims ASCII white space, holds the whole remaining text to its grammar and writes the
 * result only on success, so trailing characters fail and the caller's value survives a failure.
 * The float parser rewrites the text in one plain form and leaves the conversion to
 * std::from_chars.
 */
#include "tables/TableNumbers.h"

#include "tables/TableStrings.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace {

// The range from '\t' to '\r' covers TAB, LF, VT, FF and CR. std::isspace would follow the C
// locale instead.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimNumberSpace(std::string_view text) {
    while (!text.empty() && IsNumberSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsNumberSpace(text.back())) text.remove_suffix(1);
    return text;
}

template <class Int>
NumberParse ParseInteger(std::string_view text, Int& value) {
    text = TrimNumberSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches blank text and a lone sign alike.
    if (text.empty()) return NumberParse::BadFormat;
    for (char c : text)
        if (!IsDigit(c)) return NumberParse::BadFormat;

    // Accumulate the magnitude; the most negative value has one more unit than the most positive.
    using Unsigned = std::make_unsigned_t<Int>;
    // For 32 bits the limit is 2147483647, or 2147483648 after a minus sign.
    const Unsigned limit = negative ? Unsigned(std::numeric_limits<Int>::max()) + 1u
                                    : Unsigned(std::numeric_limits<Int>::max());
    Unsigned magnitude = 0;
    for (char c : text) {
        const Unsigned digit = Unsigned(c - '0');
        // Tested before multiplying, so the unsigned magnitude cannot wrap. For 32 bits with
        // 214748364 gathered, a next digit 7 passes because (2147483647 - 7) / 10 is 214748364. A
        // digit 8 gives 214748363 and is refused, unless the text is negative.
        if (magnitude > (limit - digit) / 10u) return NumberParse::OutOfRange;
        magnitude = magnitude * 10u + digit;
    }
    if (negative) {
        // Two's complement negation done in the unsigned type, so the minimum needs no overflow.
        value = magnitude == 0 ? Int(0) : Int(-Int(magnitude - 1u) - 1);
    } else {
        value = Int(magnitude);
    }
    return NumberParse::Ok;
}

} // namespace

NumberParse ParseTableInt32(std::string_view text, std::int32_t& value) { return ParseInteger(text, value); }
NumberParse ParseTableInt64(std::string_view text, std::int64_t& value) { return ParseInteger(text, value); }

NumberParse ParseTableFloat(std::string_view text, float& value) {
    text = TrimNumberSpace(text);
    std::size_t at = 0;
    // Reads '\0' past the end, which no part of the grammar accepts, so the loops below need no
    // bounds checks of their own.
    auto peek = [&](std::size_t ahead = 0) { return at + ahead < text.size() ? text[at + ahead] : '\0'; };

    bool negative = false;
    if (peek() == '+' || peek() == '-') {
        negative = peek() == '-';
        ++at;
    }
    std::string integerDigits;
    // Commas are dropped without checking the group size: "1,234" and "12,34" both read as 1234.
    while (IsDigit(peek()) || (peek() == ',' && !integerDigits.empty())) {
        if (peek() != ',') integerDigits += peek();
        ++at;
    }
    std::string fractionDigits;
    if (peek() == '.') {
        ++at;
        while (IsDigit(peek())) fractionDigits += text[at++];
    }
    if (integerDigits.empty() && fractionDigits.empty()) return NumberParse::BadFormat;

    // An exponent counts only when digits follow its letter and sign.
    std::string exponentDigits;
    bool negativeExponent = false;
    if (peek() == 'e' || peek() == 'E') {
        std::size_t signLength = (peek(1) == '+' || peek(1) == '-') ? 1 : 0;
        if (IsDigit(peek(1 + signLength))) {
            negativeExponent = signLength == 1 && peek(1) == '-';
            at += 1 + signLength;
            while (IsDigit(peek())) exponentDigits += text[at++];
        }
    }
    // Text such as "1e" or "2e+" fails here, because its exponent letter was left unread.
    if (at != text.size()) return NumberParse::BadFormat;

    // std::from_chars accepts neither a leading plus sign nor commas, so the text is rebuilt:
    // "+1,234.5" becomes "1234.5e0" and ".5" becomes "0.5e0".
    std::string canonical = (negative ? "-" : "") + (integerDigits.empty() ? "0" : integerDigits) + "." +
                            fractionDigits + "e" + (negativeExponent ? "-" : "") +
                            (exponentDigits.empty() ? "0" : exponentDigits);
    float parsed = 0;
    auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(), parsed);
    if (result.ec == std::errc() && result.ptr == canonical.data() + canonical.size()) {
        value = parsed;
        return NumberParse::Ok;
    }
    if (result.ec != std::errc::result_out_of_range) return NumberParse::BadFormat;

    // Out of range either way: tell a huge value from a tiny one by the decimal exponent of the
    // first significant digit (clamped, so a long exponent cannot overflow the count).
    const std::string digits = integerDigits + fractionDigits;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    long long exponent = 0;
    for (char c : exponentDigits) exponent = exponent > 1'000'000'000 ? exponent : exponent * 10 + (c - '0');
    if (negativeExponent) exponent = -exponent;
    // Power of ten of the first non-zero digit. "0.001e-50" has the digits "0001", so 1 - 1 - 3 -
    // 50 = -53, a tiny value; "12e40" gives 2 - 1 - 0 + 40 = 41, a huge one.
    const long long leading =
        static_cast<long long>(integerDigits.size()) - 1 - static_cast<long long>(firstSignificant) + exponent;
    // The limits of float lie far to either side of 1, so the sign of `leading` is enough to
    // decide.
    if (firstSignificant != std::string::npos && leading >= 0) return NumberParse::OutOfRange;
    // An underflow keeps its sign as negative zero.
    value = negative ? -0.0f : 0.0f;
    return NumberParse::Ok;
}

bool ParseTableBool(std::string_view text, bool& value) {
    text = TrimNumberSpace(text);
    if (EqualsIgnoreAsciiCase(text, "true")) {
        value = true;
        return true;
    }
    if (EqualsIgnoreAsciiCase(text, "false")) {
        value = false;
        return true;
    }
    return false;
}
