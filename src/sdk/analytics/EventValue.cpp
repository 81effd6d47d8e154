#include "sdk/analytics/EventValue.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Zephra::Bundles::Internal::Analytics {
namespace {

engine::ServiceValue FromUnsigned(unsigned long long value) {
    if (value <= static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(value);
    return static_cast<double>(value);
}

// The shortest digits that read back as `value`, in the general number form: fixed point while
// the integer part needs at most max(digit count, `places`) places (15 for a double, 7 for a
// float) and the magnitude is at least 1E-04; otherwise one digit, the rest after a point, "E",
// a sign and at least two exponent digits. So for a double 1E+15 and 1.5E-05, but
// 999999999999999, 1234567890123456 and 0.0001.
std::string NumberText(double value, int places) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc()) return fmt::format("{}", value);
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::size_t marker = text.find('e');
    std::string digits;
    for (char c : text.substr(0, marker))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    std::string_view exponentText = text.substr(marker + 1);
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    int count = static_cast<int>(digits.size());
    int pointAt = exponent + 1;  // digits before the point in fixed form
    std::string out = negative ? "-" : "";
    if (pointAt > std::max(count, places) || pointAt < -3) {
        out += digits.front();
        if (count > 1) out.append(".").append(digits, 1);
        out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    } else if (pointAt <= 0) {
        out.append("0.").append(static_cast<std::size_t>(-pointAt), '0').append(digits);
    } else if (pointAt >= count) {
        out.append(digits).append(static_cast<std::size_t>(pointAt - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(pointAt)).append(".").append(digits, static_cast<std::size_t>(pointAt));
    }
    return out;
}

} // namespace

EventValue::EventValue(unsigned long value) : mValue(FromUnsigned(value)) {}
EventValue::EventValue(unsigned long long value) : mValue(FromUnsigned(value)) {}
EventValue::EventValue(float value) {
    // Widening 0.1f gives 0.100000001…; the float's own shortest text gives back 0.1.
    std::string text = fmt::format("{}", value);
    double widened = value;
    std::from_chars(text.data(), text.data() + text.size(), widened);
    mValue = widened;
    mFromFloat = true;
}

EventValue::EventValue(const char* value) {
    if (value) mValue = std::string(value);
}

std::string EventValue::Text() const {
    return std::visit(
        [this](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return {};
            else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
            else if constexpr (std::is_same_v<V, std::int64_t>) return std::to_string(v);
            else if constexpr (std::is_same_v<V, double>) return NumberText(v, mFromFloat ? 7 : 15);
            else return v;
        },
        mValue);
}

void EventValue::AppendText(std::string& out) const {
    if (const auto* whole = std::get_if<std::int64_t>(&mValue)) {
        char digits[24];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, *whole);
        out.append(digits, end);
    } else if (const auto* flag = std::get_if<bool>(&mValue)) {
        out.append(*flag ? "True" : "False");
    } else {
        out.append(Text());
    }
}

engine::ServiceParameters EventProperties::ToParameters() const {
    engine::ServiceParameters parameters;
    parameters.reserve(mEntries.size());
    for (const auto& [key, value] : mEntries) parameters.emplace_back(key, value.Value());
    return parameters;
}

} // namespace Zephra::Bundles::Internal::Analytics
