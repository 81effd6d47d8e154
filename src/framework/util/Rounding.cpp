#include "framework/util/Rounding.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int kMaxRoundingDecimals = 15;
// From this magnitude on a double has no fraction digits left to round.
constexpr double kNoFractionMagnitude = 1e16;

constexpr std::array<double, kMaxRoundingDecimals + 1> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

template <class Int>
Int SaturatingRound(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = RoundHalfEven(value);
    // The limits of the 32- and 64-bit types: the lower one is a power of two and exact as a
    // double; the upper one (2^31-1 or 2^63-1) is compared through its exact successor.
    constexpr double kLowest = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double kAboveHighest = -kLowest;
    if (rounded < kLowest) return std::numeric_limits<Int>::min();
    if (rounded >= kAboveHighest) return std::numeric_limits<Int>::max();
    return static_cast<Int>(rounded);
}

} // namespace

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    // Exact: for |value| < 2^52 both operands share an exponent range where subtraction is
    // exact, and above that every double is already whole (the difference is 0).
    const double fraction = value - below;
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

double RoundHalfEven(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxRoundingDecimals) decimals = kMaxRoundingDecimals;
    if (!std::isfinite(value) || std::fabs(value) >= kNoFractionMagnitude) return value;
    const double scale = kPowersOfTen[static_cast<std::size_t>(decimals)];
    return RoundHalfEven(value * scale) / scale;
}

std::int32_t RoundHalfEvenToInt32(double value) { return SaturatingRound<std::int32_t>(value); }

std::int64_t RoundHalfEvenToInt64(double value) { return SaturatingRound<std::int64_t>(value); }
