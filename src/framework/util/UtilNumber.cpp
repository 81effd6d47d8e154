#include "framework/util/Util.h"

#include "engine/core/Log.h"
#include "framework/persist/DoubleText.h"
#include "framework/util/Rounding.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// A double holds no more fraction digits than this worth rounding to.
constexpr int kMaxRetainDecimals = 15;

} // namespace

double Util::Retain(double d, int n) {
    if (d == 0.0 || !std::isfinite(d)) return d;
    const double magnitude = std::fabs(d);
    // b: minus the count of integer digits above 1, else the count of zeros right after the
    // point (0.0123 → 1), so that n + b is the count of fraction digits to keep. Worked out as
    // a double first: 1 / |d| of a tiny d is infinite.
    const double b =
        magnitude > 1.0 ? -std::trunc(std::log10(magnitude)) - 1.0 : std::trunc(std::log10(1.0 / magnitude));
    const double wantedDecimals = static_cast<double>(n) + b;
    if (wantedDecimals > kMaxRetainDecimals) {
        engine::Log::Error(fmt::format("Retain {} to {} digits needs {} decimals, more than {}", Tansy::DoubleToText(d), n,
                                       wantedDecimals, kMaxRetainDecimals));
        return d;
    }
    const int decimals = static_cast<int>(wantedDecimals);
    if (decimals >= 0) return RoundHalfEven(d, decimals);
    // Integer digits beyond n are cut, not rounded: 12345.678 with 3 → 12300.
    const double unit = std::pow(10.0, -decimals);
    if (!std::isfinite(unit)) return 0.0;  // a negative n beyond every digit keeps none
    return std::trunc(d / unit) * unit;
}

bool Util::TryDoubleParse(std::string_view str, double& value) {
    double parsed = 0.0;
    if (Tansy::TryParseDoubleText(str, parsed)) {
        value = parsed;
        return true;
    }
    value = 0.0;
    engine::Log::Error(fmt::format("{} Error:Input string was not in a correct format.", str));
    return false;
}

bool Util::ApproximatelyAngle(float a, float b, float min) { return std::fabs(a - b) < min; }
