/*
 * Converts the service status enums to and from their names. Each enum has one table of value and
 * name pairs, and both directions search it, so a name that is printed parses back to the same
 * value. The public functions only pick the table for the shared templates.
 */
#include "engine/services/ServiceTypes.h"

#include <array>

namespace engine {
namespace {

// Matching is exact, including case: "Obtained" parses, "obtained" does not. On false, out keeps
// its value. The public parsers built on this have the signature JsonFields::ReadName expects.
template <class E, std::size_t N>
bool ParseName(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view name, E& out) {
    for (const auto& [value, text] : names)
        if (text == name) {
            out = value;
            return true;
        }
    return false;
}

// A value with no row gets the first row's name, so the order of a table matters: its first entry
// is the fallback.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [v, text] : names)
        if (v == value) return text;
    return names.front().second;
}

// A new enumerator needs a row here and a higher count. Extra rows without the count fail to
// compile, while a higher count without a row leaves an entry with an empty name.
constexpr std::array<std::pair<ConsentStatus, std::string_view>, 4> kConsentNames{{
    {ConsentStatus::Unknown, "Unknown"},
    {ConsentStatus::NotRequired, "NotRequired"},
    {ConsentStatus::Required, "Required"},
    {ConsentStatus::Obtained, "Obtained"},
}};

constexpr std::array<std::pair<TrackingStatus, std::string_view>, 4> kTrackingNames{{
    {TrackingStatus::NotDetermined, "NotDetermined"},
    {TrackingStatus::Restricted, "Restricted"},
    {TrackingStatus::Denied, "Denied"},
    {TrackingStatus::Authorized, "Authorized"},
}};

// The same upkeep applies here, with a count of 8.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kDependencyNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

} // namespace

std::string_view ConsentStatusName(ConsentStatus status) { return NameOf(kConsentNames, status); }
bool ParseConsentStatus(std::string_view name, ConsentStatus& out) { return ParseName(kConsentNames, name, out); }
std::string_view TrackingStatusName(TrackingStatus status) { return NameOf(kTrackingNames, status); }
bool ParseTrackingStatus(std::string_view name, TrackingStatus& out) { return ParseName(kTrackingNames, name, out); }
std::string_view DependencyStatusName(DependencyStatus status) { return NameOf(kDependencyNames, status); }
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
    return ParseName(kDependencyNames, name, out);
}

} // namespace engine
