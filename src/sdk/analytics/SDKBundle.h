#pragma once

#include "framework/persist/ChangeEvent.h"
#include "sdk/analytics/EventValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace Zephra::Bundles::Internal {
class SDKBundleSettings;
struct BundleColor;
} // namespace Zephra::Bundles::Internal

// The game's door to the analytics services: every report goes through these calls, which
// forward to the analytics manager. Events sent before a service is ready are queued or kept
// by that service, so the game may report from its first frame on.
//
// Main thread only.
class SDKBundle {
public:
    using EventValue = Zephra::Bundles::Internal::Analytics::EventValue;
    using EventValues = Zephra::Bundles::Internal::Analytics::EventValues;
    using EventProperties = Zephra::Bundles::Internal::Analytics::EventProperties;

    static constexpr const char* Version = "1.8.0.4";
    // Values an array event should carry at most; more are sent, with an error logged.
    static inline int maxEventCount = 4;
    // Raised just before GameAnalytics initialises, when the build number is set by hand.
    static inline Tansy::ChangeEvent<> OnBeforeGameAnalyticsInitialize;

    // The bundle settings, loaded once from "SDKBundle/Settings"; the defaults when the asset
    // is missing (the bootstrap reports that).
    static const Zephra::Bundles::Internal::SDKBundleSettings& SDKSettings();

    static void LevelTotalEvent();
    static void GameLevelEvent(int worldID, int level);
    static void GameProductionEvent(int worldID, int index);
    static void OnGameStarted(int level, const EventValue& progression02 = {}, const EventValue& progression03 = {},
                              const EventProperties* customFields = nullptr, bool mergeFields = false);
    static void GameSuccess(int level, const EventValue& progression02 = {}, const EventValue& progression03 = {},
                            const EventProperties* customFields = nullptr, bool mergeFields = false);
    static void GameFailed(int level, const EventValue& progression02 = {}, const EventValue& progression03 = {},
                           const EventProperties* customFields = nullptr, bool mergeFields = false);

    // One design event per entry, "name:key:value".
    static void TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties);
    // One design event "name:v1:v2…" (nulls skipped), e.g. TrackCustomEvent("FloorUnlock", {"0012_007"}).
    static void TrackCustomEvent(std::string_view eventName, const EventValues& _objs);

    static void SetGABuildNumber(std::string_view buildNumner);
    static void BeforeGameAnalyticsInitialize();

    static void TrackFaceBookCustomEvent(std::string_view eventName, const EventProperties& eventProperties);
    static void TrackFaceBookCustomEvent(std::string_view eventName, std::optional<std::string> param, EventValue obj);
    static void TrackFirebaseCustomEvent(std::string_view eventName, std::optional<std::string> param, EventValue obj);
    static void TrackSingularCustomEvent(std::string_view eventName, const EventProperties& eventProperties);

    static bool IsEnableDevMode();
    static const std::string& GetFacebookID();
    static const std::string& GetSingularAPIKey();
    static const std::string& GetSingularSecretkey();

    // For the ad mediation layer (Android unit identifiers).
    static const std::string& GetSDKKey();
    static const std::string& GetRewardUnitID();
    static const std::string& GetInterUnitID();
    static const std::string& GetBannerUnitID();
    static Zephra::Bundles::Internal::BundleColor GetBannerBGColor();
    static float GetInterIntervalTime();
    static bool IsEnableOpenIntervalTime();
    static float GetFirstOpenInterIntervalTime();
    static float GetOpenInterIntervalTime();
    static bool IsEnableAndroidBannerAd();
    static bool IsEnableIOSBannerAd();
    static bool IsEnableAdReview() { return false; }

    // Settings read again on next use, no listeners, four values per event (a new runtime, tests).
    static void ResetState();
};
