#pragma once

#include "engine/services/ServiceTypes.h"
#include "engine/services/StandInSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Desktop stand-in of Google's user-messaging (consent) platform. The stored status, the
// status an update finds, the form's answer and how long each answer takes come from its
// configuration, so every branch of a consent flow can be driven. Answers arrive on the main
// thread, never inside the call that asked.
//
// Main thread only.

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

using ConsentAnswer = std::function<void(std::optional<FormError>)>;

class ConsentInformation {
public:
    static void Configure(const ConsentStandIn& config);

    static ConsentStatus consentStatus();
    static bool CanRequestAds();
    // Forgets the consent stored on the device (developer builds).
    static void Reset();
    // Refreshes the consent information; `onAnswer` gets an error or nothing.
    static void Update(const ConsentRequestParameters& parameters, ConsentAnswer onAnswer);

    // What the last update asked with (tests).
    static const std::optional<ConsentRequestParameters>& LastRequest();
    static int UpdateCount();
    // Default answers, the configured stored status, pending answers dropped.
    static void ResetStandIn();
};

class ConsentForm {
public:
    // Shows the form when the status is Required; answers once the user has dismissed it (at
    // once when no form is needed).
    static void LoadAndShowConsentFormIfRequired(ConsentAnswer onAnswer);
    static int ShownCount();
};

} // namespace engine
