#pragma once

#include "sdk/analytics/EventValue.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Zephra::Bundles::Internal {
class SDKBundleSettings;
}

namespace Zephra::Bundles::Internal::Analytics {

// Fans the bundle's events out to the services: design and progression events to
// GameAnalytics, the rest to Firebase, Facebook and Singular through their managers.
//
// Main thread only.
class AnalyticsManager {
public:
    static constexpr const char* TAG = "ZephraAnalytics";

    // The settings given at initialisation; null before.
    static const SDKBundleSettings* Settings();

    // Starts Firebase, Facebook and Singular (the bootstrap, once consent is settled).
    // `consent` is accepted for the caller's sake; the services are started either way.
    static void Initialize(const SDKBundleSettings& settings, bool consent);
    // Finds or creates the GameAnalytics object and initialises the SDK (the bootstrap's first frame).
    static void InstantiateGameAnalytics();
    // Back from the background: Facebook is activated again once it has been set up.
    static void OnApplicationResume();
    static void SetGABuildNumber(std::string_view buildNumner);

    static void TrackGameStarted(int level, const EventValue& progression02, const EventValue& progression03,
                                 const EventProperties* customFields, bool mergeFields);
    static void TrackGameFinished(bool levelComplete, int level, const EventValue& progression02,
                                  const EventValue& progression03, const EventProperties* customFields,
                                  bool mergeFields);

    // eventName + ":" + each non-null value, one design event.
    static void TrackCustomEvent(std::string_view eventName, std::span<const EventValue> values);
    // One design event "name:key:value" per entry; with no map, the bare name.
    static void TrackCustomEvent(std::string_view eventName, const EventProperties* map);

    static void TrackFaceBookCustomEvent(std::string_view eventName, const EventProperties* map);
    static void TrackFaceBookCustomEvent(std::string_view eventName, std::optional<std::string> param, EventValue obj);
    static void TrackFireBaseCustomEvent(std::string_view eventName, std::optional<std::string> param, EventValue obj);
    static void TrackSingularCustomEvent(std::string_view eventName, const EventProperties* map);

    // Waits out Firebase's pending answer, dropping it (runtime shutdown).
    static void Shutdown();
    // No settings, every service manager back to its first state (a new runtime, tests).
    static void ResetState();
};

} // namespace Zephra::Bundles::Internal::Analytics
