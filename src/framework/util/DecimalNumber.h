#pragma once

#include <cstdint>
#include <string>

// A number held as decimal digits, value = ±0.d1d2d3… × 10^scale, on which the standard numeric
// text forms ("F", "N", "P", "E", "G") are built.
//
// Rounding rule of every form: a double is first reduced to 15 significant digits (a float to
// 7), correctly rounded from its binary value; that decimal is then rounded half away from zero
// at the place the form asks for. So 2.675 (binary 2.67499999…, decimal 2.67500000000000) with
// two decimals gives 2.68, and 0.125 gives 0.13. This is how the game's texts have always shown
// numbers; it is deliberately not the half-to-even rule of RoundHalfEven, which the game's
// formulas use on values, not on texts. A result whose digits all round away loses its sign,
// so no text ever reads "-0" or "-0.00".
class DecimalNumber {
public:
    DecimalNumber() = default;

    // `value` must be finite. `significantDigits` (1..17) is how many digits are kept.
    static DecimalNumber FromDouble(double value, int significantDigits);
    // Every digit of an integer is kept.
    static DecimalNumber FromInteger(std::uint64_t magnitude, bool negative);

    bool IsZero() const { return mDigits.empty(); }
    bool IsNegative() const { return mNegative; }
    // Significant digits without leading or trailing zeros; empty for zero.
    const std::string& Digits() const { return mDigits; }
    int Scale() const { return mScale; }

    // Keeps the first `count` digits, rounding half away from zero on the next one.
    void RoundToDigits(int count);
    // Multiplies by 10^places; exact, the digits stay as they are.
    void ShiftPoint(int places);

    // Fixed point with `decimals` fraction digits; "," between groups of three integer digits
    // when `groupThousands` is set ("F" and "N").
    std::string ToFixed(int decimals, bool groupThousands) const;
    // One integer digit, `decimals` fraction digits, then `exponentLetter`, the exponent's sign
    // and at least three exponent digits: 1.234500E+003 ("E").
    std::string ToExponential(int decimals, char exponentLetter) const;
    // At most `precision` significant digits with trailing zeros dropped; scientific (at least
    // two exponent digits: 1E+15, 1E-05) when the exponent is below -4 or not below `precision`
    // ("G").
    std::string ToGeneral(int precision, char exponentLetter) const;

private:
    void DropTrailingZeros();

    std::string mDigits;
    int mScale = 0;
    bool mNegative = false;
};
