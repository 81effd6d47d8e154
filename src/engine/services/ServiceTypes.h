#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A parameter value as the outside services take it: nothing, a flag, a whole number, a number
// or a text.
using ServiceValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// Named values in the order given: event parameters, attributes, custom fields.
using ServiceParameters = std::vector<std::pair<std::string, ServiceValue>>;

// The consent platform's view of the user's privacy consent.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// The tracking-authorisation answer of the operating system (iOS).
enum class TrackingStatus { NotDetermined, Restricted, Denied, Authorized };

// The answer of Firebase's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// Enumerator names, as logs print them; Parse… accepts exactly those names.
std::string_view ConsentStatusName(ConsentStatus status);
bool ParseConsentStatus(std::string_view name, ConsentStatus& out);
std::string_view TrackingStatusName(TrackingStatus status);
bool ParseTrackingStatus(std::string_view name, TrackingStatus& out);
std::string_view DependencyStatusName(DependencyStatus status);
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out);

} // namespace engine
