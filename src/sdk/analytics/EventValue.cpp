#include "sdk/analytics/EventValue.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>

namespace Zephra::Bundles::Internal::Analytics {
namespace {

engine::ServiceValue FromUnsigned(unsigned long long value) {
    if (value <= static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(value);
    return static_cast<double>(value);
}

// Shortest round-trip text with an upper-case exponent marker.
template <class F>
std::string NumberText(F value) {
    std::string text = fmt::format("{}", value);
    for (char& c : text)
        if (c == 'e') c = 'E';
    if (text == "inf") return "Infinity";
    if (text == "-inf") return "-Infinity";
    if (text == "nan") return "NaN";
    return text;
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
}

EventValue::EventValue(const char* value) {
    if (value) mValue = std::string(value);
}

std::string EventValue::Text() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return {};
            else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
            else if constexpr (std::is_same_v<V, std::int64_t>) return std::to_string(v);
            else if constexpr (std::is_same_v<V, double>) return NumberText(v);
            else return v;
        },
        mValue);
}

engine::ServiceParameters EventProperties::ToParameters() const {
    engine::ServiceParameters parameters;
    parameters.reserve(mEntries.size());
    for (const auto& [key, value] : mEntries) parameters.emplace_back(key, value.Value());
    return parameters;
}

} // namespace Zephra::Bundles::Internal::Analytics
