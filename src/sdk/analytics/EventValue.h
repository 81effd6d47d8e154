#pragma once

#include "engine/services/ServiceTypes.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zephra::Bundles::Internal::Analytics {

// One value of a custom event: null, a flag, a whole number, a number or a text, as callers
// hand them to the bundle.
class EventValue {
public:
    EventValue() = default;
    EventValue(std::nullptr_t) {}
    EventValue(bool value) : mValue(value) {}
    EventValue(int value) : mValue(static_cast<std::int64_t>(value)) {}
    EventValue(long value) : mValue(static_cast<std::int64_t>(value)) {}
    EventValue(long long value) : mValue(static_cast<std::int64_t>(value)) {}
    EventValue(unsigned value) : mValue(static_cast<std::int64_t>(value)) {}
    EventValue(unsigned long value);
    EventValue(unsigned long long value);
    EventValue(double value) : mValue(value) {}
    // Kept as the shortest decimal that reads back as this float (0.1f stays 0.1).
    EventValue(float value);
    // A null pointer is a null value.
    EventValue(const char* value);
    EventValue(std::string value) : mValue(std::move(value)) {}
    EventValue(std::string_view value) : mValue(std::string(value)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(mValue); }
    // The value as event names carry it: "True"/"False", whole numbers in decimal, numbers in
    // their shortest round-trip form with a point ("0.5", "1E+20"), texts as they are, null as "".
    std::string Text() const;
    // Appends Text() to `out`; whole numbers and flags without a text of their own in between.
    void AppendText(std::string& out) const;
    const engine::ServiceValue& Value() const { return mValue; }

private:
    engine::ServiceValue mValue;
    // A float keeps the float's own switch to the exponent form (from the 8th integer place).
    bool mFromFloat = false;
};

// The values of an array custom event, in order; nulls are allowed.
using EventValues = std::vector<EventValue>;

// The entries of a map custom event, in the order given.
class EventProperties {
public:
    using Entry = std::pair<std::string, EventValue>;

    EventProperties() = default;
    EventProperties(std::initializer_list<Entry> entries) : mEntries(entries) {}

    void Add(std::string key, EventValue value) { mEntries.emplace_back(std::move(key), std::move(value)); }
    bool empty() const { return mEntries.empty(); }
    std::size_t size() const { return mEntries.size(); }
    auto begin() const { return mEntries.begin(); }
    auto end() const { return mEntries.end(); }

    // As the services take parameters, values keeping their kind.
    engine::ServiceParameters ToParameters() const;

private:
    std::vector<Entry> mEntries;
};

} // namespace Zephra::Bundles::Internal::Analytics
