#pragma once

#include "engine/services/ServiceTypes.h"
#include "engine/services/StandInSettings.h"

#include <functional>

namespace engine {

// Desktop stand-in of Apple's app-tracking authorisation. It exists on iOS only
// (Application::platform() == IPhonePlayer); elsewhere no request is made. A request answers
// on the main thread after the configured delay with the user's choice; the configured first
// requests instead end without a decision (NotDetermined) or never answer at all.
//
// Main thread only.
class TrackingAuthorization {
public:
    static void Configure(const TrackingStandIn& config);

    static bool IsAvailable();
    // The answer given so far (NotDetermined until the user has chosen).
    static TrackingStatus Status();
    // Asks the user. Throws std::runtime_error when the stand-in is told to fail; does nothing
    // (with a warning) where the platform has no tracking authorisation.
    static void RequestAuthorization(std::function<void(TrackingStatus)> onAnswer);
    static int RequestCount();

    static void ResetStandIn();
};

} // namespace engine
