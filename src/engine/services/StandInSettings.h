#pragma once

#include "engine/services/ServiceTypes.h"

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// How the desktop stand-ins of the outside services answer. Every delay is in seconds of real
// time; a negative delay means the answer never comes. The defaults answer at once and well:
// consent not required, tracking authorised, Firebase available, Facebook initialised.

// Google's consent platform.
struct ConsentStandIn {
    ConsentStatus storedStatus = ConsentStatus::Unknown;  // consent kept on the device from before
    ConsentStatus updateStatus = ConsentStatus::NotRequired;  // status the information update finds
    double updateSeconds = 0;
    std::string updateError;  // not empty: the update fails with this message
    ConsentStatus formStatus = ConsentStatus::Obtained;  // status after the user answers the form
    double formSeconds = 0;
    std::string formError;  // not empty: the form is dismissed with this error
};

// The mobile ads SDK hosting the consent platform.
struct MobileAdsStandIn {
    std::string initError;  // not empty: Initialize throws with this message
};

// Apple's tracking authorisation (iOS only).
struct TrackingStandIn {
    TrackingStatus storedStatus = TrackingStatus::NotDetermined;  // the answer given before, if any
    TrackingStatus answer = TrackingStatus::Authorized;          // what the user answers
    double answerSeconds = 0;
    int failedRequests = 0;      // the first requests that end without a decision
    int unansweredRequests = 0;  // then requests that never answer
    std::string requestError;    // not empty: every request throws with this message
};

struct FirebaseStandIn {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    int answerMilliseconds = 20;  // the worker thread answers the dependency check after this
};

struct FacebookStandIn {
    bool initialises = true;  // false: the completion callback comes with the SDK not initialised
    double initSeconds = 0;
};

struct SingularStandIn {
    std::string initError;  // not empty: initialising throws with this message
};

struct StandInSettings {
    ConsentStandIn consent;
    MobileAdsStandIn mobileAds;
    TrackingStandIn tracking;
    FirebaseStandIn firebase;
    FacebookStandIn facebook;
    SingularStandIn singular;
};

class ServiceStandIns {
public:
    // Reads a settings section { "consent": {…}, "mobileAds": {…}, "tracking": {…},
    // "firebase": {…}, "facebook": {…}, "singular": {…} } whose fields are named as above
    // (enumerators by name). `where` names the section in warnings about bad fields.
    static StandInSettings Parse(const nlohmann::json& section, const std::string& where);
    // Hands each stand-in its answers.
    static void Apply(const StandInSettings& settings);
    // Every stand-in back to a fresh start with the default answers; waits for Firebase's
    // worker first. A new runtime and every test start here.
    static void Reset();
};

} // namespace engine
