#pragma once

#include <cstdint>

// Rounding to whole numbers for every formula and text of the game: the nearest integer, and at
// an exact half the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2). Half-to-even keeps sums of
// many rounded amounts unbiased, and it is how the game has always rounded its numbers.
//
// The result of RoundHalfEven(double) is still a double, so it is exact for every finite input;
// NaN and the infinities come back unchanged.
double RoundHalfEven(double value);

// `value` rounded half-to-even to `decimals` fraction digits (0..15) by scaling with 10^decimals,
// rounding and scaling back, so a value whose binary form lies just below a half rounds down
// (1.005 → 1, because 1.005 × 100 is 100.49999…). Values of magnitude 1e16 and above have no
// fraction digits to round and are returned unchanged, as are NaN and the infinities.
// `decimals` outside 0..15 is clamped into that range.
double RoundHalfEven(double value, int decimals);

// Half-to-even rounding to an integer type. Out-of-range values saturate at the type's
// limits and NaN gives 0, so a corrupt amount can never trigger an undefined conversion.
std::int32_t RoundHalfEvenToInt32(double value);
std::int64_t RoundHalfEvenToInt64(double value);
