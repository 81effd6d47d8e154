/*
 * Holds a number as decimal digits, a scale and a sign, and writes it as fixed, exponential or
 * general text. The value is 0.DIGITS times ten to the power mScale: 123.45 is "12345" with scale
 * 3, and 0.05 is "5" with scale -1. Zero has no digits. The To functions round a copy and then lay
 * out its digits, so the number itself stays unchanged.
 */
#include "framework/util/DecimalNumber.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxSignificantDigits = 17;  // enough to tell every double apart

std::string ExponentText(int exponent, char letter, int minDigits) {
    return fmt::format("{}{}{:0{}}", letter, exponent < 0 ? '-' : '+', std::abs(exponent), minDigits);
}

std::string GroupThousands(const std::string& integerDigits) {
    std::string grouped;
    grouped.reserve(integerDigits.size() + integerDigits.size() / 3);
    const std::size_t count = integerDigits.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before
        // the 2 and one before the 5.
        if (i > 0 && (count - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(integerDigits[i]);
    }
    return grouped;
}

} // namespace

DecimalNumber DecimalNumber::FromDouble(double value, int significantDigits) {
    DecimalNumber number;
    // NaN and the infinities come out as zero.
    if (value == 0.0 || !std::isfinite(value)) return number;
    significantDigits = std::clamp(significantDigits, 1, kMaxSignificantDigits);
    // "d.ddde±x" holds exactly the requested digits, correctly rounded, and the exponent after
    // rounding (9.99…95 may become 1.00…0e+1).
    const std::string text = fmt::format("{:.{}e}", std::fabs(value), significantDigits - 1);
    const std::size_t ePos = text.find('e');
    for (std::size_t i = 0; i < ePos; ++i) {
        if (text[i] != '.') number.mDigits.push_back(text[i]);
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over. 123.45 at 5 digits
    // reads "1.2345e+02": exponent 2, scale 3.
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    number.mScale = exponent + 1;
    number.mNegative = std::signbit(value);
    number.DropTrailingZeros();
    return number;
}

DecimalNumber DecimalNumber::FromInteger(std::uint64_t magnitude, bool negative) {
    DecimalNumber number;
    if (magnitude == 0) return number;
    number.mDigits = fmt::format("{}", magnitude);
    number.mScale = static_cast<int>(number.mDigits.size());
    number.mNegative = negative;
    number.DropTrailingZeros();
    return number;
}

// Rounds half away from zero, looking only at the first dropped digit. 996 to two digits drops the
// 6, carries through both nines and becomes "1" with scale 4, which is 1000. A count of 0 can
// still leave a digit: 0.7 becomes 1.
void DecimalNumber::RoundToDigits(int count) {
    if (count < 0) count = 0;
    if (static_cast<std::size_t>(count) >= mDigits.size()) return;
    const bool roundUp = mDigits[static_cast<std::size_t>(count)] >= '5';
    mDigits.resize(static_cast<std::size_t>(count));
    if (roundUp) {
        // Carry through trailing nines; all nines become a single 1 one place higher.
        while (!mDigits.empty() && mDigits.back() == '9') mDigits.pop_back();
        if (mDigits.empty()) {
            mDigits.push_back('1');  // empty here
            ++mScale;
        } else {
            ++mDigits.back();
        }
    }
    DropTrailingZeros();
}

void DecimalNumber::ShiftPoint(int places) {
    // Zero keeps scale 0; a shifted scale could push ToGeneral into scientific form.
    if (!IsZero()) mScale += places;
}

void DecimalNumber::DropTrailingZeros() {
    while (!mDigits.empty() && mDigits.back() == '0') mDigits.pop_back();
    if (mDigits.empty()) {
        mScale = 0;
        mNegative = false;
    }
}

std::string DecimalNumber::ToFixed(int decimals, bool groupThousands) const {
    DecimalNumber rounded = *this;
    // The digits kept are those before the point plus the decimals: "2345" with scale 1 and 2
    // decimals keeps three and gives 2.35.
    rounded.RoundToDigits(rounded.mScale + decimals);
    const std::string& digits = rounded.mDigits;
    // Reads zeros on both sides of the stored digits. 0.05 with 3 decimals reads indexes -1, 0 and
    // 1 and gives 0.050.
    auto digitAt = [&digits](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < digits.size() ? digits[static_cast<std::size_t>(index)]
                                                                             : '0';
    };

    std::string integerPart;
    if (rounded.mScale > 0) {
        for (int i = 0; i < rounded.mScale; ++i) integerPart.push_back(digitAt(i));
    } else {
        integerPart = "0";
    }
    std::string text = rounded.mNegative ? "-" : "";
    text += groupThousands ? GroupThousands(integerPart) : integerPart;
    if (decimals > 0) {
        text.push_back('.');
        for (int i = 0; i < decimals; ++i) text.push_back(digitAt(rounded.mScale + i));
    }
    return text;
}

std::string DecimalNumber::ToExponential(int decimals, char exponentLetter) const {
    DecimalNumber rounded = *this;
    rounded.RoundToDigits(decimals + 1);
    const std::string& digits = rounded.mDigits;
    std::string text = rounded.mNegative ? "-" : "";
    text.push_back(digits.empty() ? '0' : digits[0]);
    if (decimals > 0) {
        text.push_back('.');
        for (int i = 1; i <= decimals; ++i) {
            text.push_back(static_cast<std::size_t>(i) < digits.size() ? digits[static_cast<std::size_t>(i)] : '0');
        }
    }
    // One digit stands before the point, so the exponent is one below the scale: 1234 with 2
    // decimals and letter E gives 1.23E+003. Zero would get -1 that way and is set to 0.
    text += ExponentText(rounded.IsZero() ? 0 : rounded.mScale - 1, exponentLetter, 3);
    return text;
}

std::string DecimalNumber::ToGeneral(int precision, char exponentLetter) const {
    DecimalNumber rounded = *this;
    rounded.RoundToDigits(precision);
    const std::string& digits = rounded.mDigits;
    // Decided after rounding, which can raise the scale: 999.9 at precision 3 becomes "1" with
    // scale 4 and prints as 1E+03. At the small end 0.0001 (scale -3) stays fixed and 0.00001
    // (scale -4) turns scientific.
    const bool scientific = rounded.mScale > precision || rounded.mScale < -3;
    // Digits before the point: the scale in fixed form, one in scientific form.
    int pointPos = scientific ? 1 : rounded.mScale;

    std::string text = rounded.mNegative ? "-" : "";
    std::size_t next = 0;
    if (pointPos > 0) {
        // A scale beyond the stored digits is filled with zeros: "12" with scale 4 gives 1200.
        for (; pointPos > 0; --pointPos) text.push_back(next < digits.size() ? digits[next++] : '0');
    } else {
        text.push_back('0');
    }
    // Trailing zeros were dropped, so a point appears only when digits remain after it. A negative
    // scale first adds its zeros: "12" with scale -2 gives 0.0012.
    if (next < digits.size()) {
        text.push_back('.');
        for (; pointPos < 0; ++pointPos) text.push_back('0');
        text.append(digits, next);
    }
    if (scientific) text += ExponentText(rounded.mScale - 1, exponentLetter, 2);
    return text;
}
