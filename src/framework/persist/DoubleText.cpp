/*
 * Writes doubles as 15-digit text and reads such text back, without depending on the decimal point
 * of the C locale. Writing lets snprintf do the rounding, then takes just the digits and the
 * exponent from its output and lays out the result by hand. Reading checks the grammar itself
 * while building a plain copy for from_chars, then settles values out of range and applies the
 * sign.
 */
#include "framework/persist/DoubleText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Tansy {

namespace {

// A decimal of up to 15 significant digits survives the trip through a double, so text that was
// read and written again keeps its number. This count also sets the upper limit of the fixed form.
constexpr int kSignificantDigits = 15;
// The general form switches to scientific notation outside [1e-4, 1e15).
constexpr int kLowestFixedExponent = -4;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

// The result has no terminating zero and is valid as long as `out` lives and is not overwritten.
std::string_view DoubleToText(double value, DoubleTextBuffer& out) {
    auto literal = [&](std::string_view text) {
        text.copy(out.data(), text.size());
        return std::string_view(out.data(), text.size());
    };
    if (std::isnan(value)) return literal("NaN");
    if (std::isinf(value)) return literal(value > 0 ? "Infinity" : "-Infinity");
    if (value == 0) return literal(std::signbit(value) ? "-0" : "0");

    // "%.14e" rounds to exactly 15 significant digits: d.dddddddddddddde±X. The exponent is the
    // one after rounding, which is what decides between the fixed and the scientific form.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, value);
    std::string_view raw(buffer);
    const std::size_t ePos = raw.find('e');
    const bool negative = raw.front() == '-';
    char digits[kSignificantDigits];  // the 15 significant digits without the point
    std::size_t digitCount = 0;
    // Keeping digits alone drops the sign and the point, whichever character the locale uses for
    // it. Exactly 15 digits arrive, which fills the array.
    for (char c : raw.substr(0, ePos)) {
        if (IsDigit(c)) digits[digitCount++] = c;
    }
    const int exponent = std::atoi(buffer + ePos + 1);
    while (digitCount > 1 && digits[digitCount - 1] == '0') --digitCount;

    // Written into the caller's buffer, so money texts cost no allocation however long.
    std::size_t n = 0;
    auto put = [&](char c) { out[n++] = c; };
    auto putDigits = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) put(digits[i]);
    };
    if (negative) put('-');
    // The test uses the rounded exponent: 999999999999999.9 has become 1.00000000000000e+15 by
    // now, so it is written as "1E+15".
    if (exponent < kLowestFixedExponent || exponent >= kSignificantDigits) {
        put(digits[0]);
        if (digitCount > 1) {
            put('.');
            putDigits(1, digitCount);
        }
        const int magnitude = std::abs(exponent);
        put('E');
        put(exponent < 0 ? '-' : '+');
        if (magnitude < 10) put('0');
        char exp[8];
        int len = std::snprintf(exp, sizeof exp, "%d", magnitude);
        for (int i = 0; i < len; ++i) put(exp[i]);
    } else if (exponent < 0) {
        put('0');
        put('.');
        // For 0.00123 the digits are 123 and the exponent is -3, so two zeros follow the point
        // before the digits.
        for (int i = 0; i < -exponent - 1; ++i) put('0');
        putDigits(0, digitCount);
    } else {
        const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
        // 1500 has digits 15 and exponent 3, so two zeros fill up the four integer places.
        // 123456.5 has seven digits for six places, so the other branch runs; it has at least one
        // fraction digit left and never ends in a bare point.
        if (digitCount <= integerDigits) {
            putDigits(0, digitCount);
            for (std::size_t i = digitCount; i < integerDigits; ++i) put('0');
        } else {
            putDigits(0, integerDigits);
            put('.');
            putDigits(integerDigits, digitCount);
        }
    }
    return std::string_view(out.data(), n);
}

std::string DoubleToText(double value) {
    DoubleTextBuffer buffer;
    // The view points into the local buffer, so the text is copied out before returning.
    return std::string(DoubleToText(value, buffer));
}

bool TryParseDoubleText(std::string_view text, double& value) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // These words are matched before the number grammar, which needs a digit; a short form such as
    // "inf" is therefore refused.
    if (EqualsIgnoreCase(text, "Infinity")) {
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(text, "NaN")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }

    // Copy the number without grouping into the plain form from_chars reads, checking the
    // grammar on the way: digits[,digits...][.digits][(e|E)[sign]digits].
    std::string plain;
    std::size_t i = 0;
    int integerDigits = 0;
    int leadingZeros = 0;  // zeros before the first significant digit, for the range check
    bool seenSignificant = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            plain.push_back(c);
            ++integerDigits;
            if (c != '0') seenSignificant = true;
            if (!seenSignificant) ++leadingZeros;
        } else if (c == ',' && integerDigits > 0) {
            // Group sizes are not checked: "1,234" and "12,34" both read as 1234. A comma before
            // the first digit ends the scan, and the parse fails.
            continue;
        } else {
            break;
        }
    }
    int fractionDigits = 0;
    int fractionZerosBeforeSignificant = 0;
    if (i < text.size() && text[i] == '.') {
        plain.push_back('.');
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            plain.push_back(text[i]);
            ++fractionDigits;
            if (text[i] != '0') seenSignificant = true;
            if (!seenSignificant) ++fractionZerosBeforeSignificant;
        }
    }
    if (integerDigits == 0 && fractionDigits == 0) return false;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain.push_back(text[i++]);
        const std::size_t expStart = i;
        for (; i < text.size() && IsDigit(text[i]); ++i) plain.push_back(text[i]);
        if (i == expStart) return false;
        // Only the sign of the decimal magnitude matters below, so a clamped exponent is enough.
        const std::string_view expText = text.substr(expStart, i - expStart);
        // The cap keeps a long exponent such as "1e99999999999" from overflowing `exponent`;
        // from_chars still gets the full digits.
        for (char c : expText) exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        if (text[expStart - 1] == '-') exponent = -exponent;
    }
    if (i != text.size()) return false;

    double parsed = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    // This comes before the range check because from_chars moves its pointer past the whole number
    // even when the value does not fit.
    if (result.ptr != plain.data() + plain.size()) return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Decimal exponent of the first significant digit decides overflow or underflow.
        const long magnitude = integerDigits - leadingZeros > 0 ? integerDigits - leadingZeros - 1 + exponent
                                                                 : -(fractionZerosBeforeSignificant + 1) + exponent;
        // from_chars leaves `parsed` untouched when out of range, so it is set here. "123e400" has
        // magnitude 3 - 0 - 1 + 400 = 402 and becomes infinity; "0.001e-400" has -(2 + 1) - 400 =
        // -403 and becomes zero.
        parsed = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        return false;
    }
    // `value` is first written once the parse has succeeded. Negating last also keeps the sign of
    // zero, so "-0" reads back as negative zero.
    value = negative ? -parsed : parsed;
    return true;
}

} // namespace Tansy
