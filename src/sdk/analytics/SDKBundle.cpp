/*
 * Forwards the game's analytics calls to AnalyticsManager and answers questions about the bundle
 * settings. The settings sit in one cached slot that SDKSettings fills on first use; the getters
 * and the build-number calls read through it, so none of them needs an earlier load. The reporting
 * calls keep no state here: they build an event name or pick a flag and pass their arguments on.
 * ResetState empties the slot, after which the next read loads again.
 */
#include "sdk/analytics/SDKBundle.h"

#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/SDKBundleSettings.h"
#include "sdk/core/ZPLog.h"

#include <fmt/format.h>

#include <memory>

using Zephra::Bundles::Internal::SDKBundleSettings;
using Zephra::Bundles::Internal::ZPLog;
using Zephra::Bundles::Internal::Analytics::AnalyticsManager;

namespace {

// Owns the one settings slot, empty until SDKSettings fills it. It is returned by reference so
// that ResetState can empty the same slot that SDKSettings tests; a copy of the settings could not
// tell "not loaded" from "loaded as defaults".
std::unique_ptr<SDKBundleSettings>& LoadedSettings() {
    static std::unique_ptr<SDKBundleSettings> settings;
    return settings;
}

} // namespace

// The returned reference points into the cached object and stays good until ResetState, so callers
// must not keep it across a reset.
const SDKBundleSettings& SDKBundle::SDKSettings() {
    std::unique_ptr<SDKBundleSettings>& settings = LoadedSettings();
    // When Load gives nothing, the defaults are cached just like a real result. A failed load is
    // therefore not tried again on each call, only after ResetState.
    if (!settings)
        settings = std::make_unique<SDKBundleSettings>(SDKBundleSettings::Load().value_or(SDKBundleSettings{}));
    return *settings;
}

void SDKBundle::LevelTotalEvent() { AnalyticsManager::TrackSingularCustomEvent("level_Total_Count", nullptr); }

// The ids become part of the event name and the value list stays empty: worldID 2 and level 15
// give "level:2:15".
void SDKBundle::GameLevelEvent(int worldID, int level) {
    AnalyticsManager::TrackCustomEvent(fmt::format("level:{}:{}", worldID, level), EventValues{});
}

void SDKBundle::GameProductionEvent(int worldID, int index) {
    AnalyticsManager::TrackCustomEvent(fmt::format("production:{}:{}", worldID, index), EventValues{});
}

void SDKBundle::OnGameStarted(int level, const EventValue& progression02, const EventValue& progression03,
                              const EventProperties* customFields, bool mergeFields) {
    AnalyticsManager::TrackGameStarted(level, progression02, progression03, customFields, mergeFields);
}

// Success and failure both go through TrackGameFinished and differ only in its first argument, so
// a change to the end-of-game report has to be made in GameSuccess and GameFailed alike.
void SDKBundle::GameSuccess(int level, const EventValue& progression02, const EventValue& progression03,
                            const EventProperties* customFields, bool mergeFields) {
    AnalyticsManager::TrackGameFinished(true, level, progression02, progression03, customFields, mergeFields);
}

void SDKBundle::GameFailed(int level, const EventValue& progression02, const EventValue& progression03,
                           const EventProperties* customFields, bool mergeFields) {
    AnalyticsManager::TrackGameFinished(false, level, progression02, progression03, customFields, mergeFields);
}

void SDKBundle::TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties) {
    AnalyticsManager::TrackCustomEvent(eventName, &eventProperties);
}

// The limit only warns. With maxEventCount at 4, a list of five values logs the error and is then
// still sent whole.
void SDKBundle::TrackCustomEvent(std::string_view eventName, const EventValues& _objs) {
    if (_objs.size() > static_cast<std::size_t>(maxEventCount))
        ZPLog::LogE("Event Error", fmt::format("More than  {} events count, please use other methods!", maxEventCount));
    AnalyticsManager::TrackCustomEvent(eventName, _objs);
}

// A number set by hand is dropped while the settings ask for automatic build numbers, so the two
// sources never compete.
void SDKBundle::SetGABuildNumber(std::string_view buildNumner) {
    if (!SDKSettings().enableAutoBuildNumber) AnalyticsManager::SetGABuildNumber(buildNumner);
}

// Tests the same setting as SetGABuildNumber, so when listeners are called, a number they pass to
// that method is also let through.
void SDKBundle::BeforeGameAnalyticsInitialize() {
    if (!SDKSettings().enableAutoBuildNumber) OnBeforeGameAnalyticsInitialize.Raise();
}

void SDKBundle::TrackFaceBookCustomEvent(std::string_view eventName, const EventProperties& eventProperties) {
    AnalyticsManager::TrackFaceBookCustomEvent(eventName, &eventProperties);
}

// The parameter and value are taken by value and moved on, which spares a second copy when the
// caller passes temporaries.
void SDKBundle::TrackFaceBookCustomEvent(std::string_view eventName, std::optional<std::string> param, EventValue obj) {
    AnalyticsManager::TrackFaceBookCustomEvent(eventName, std::move(param), std::move(obj));
}

void SDKBundle::TrackFirebaseCustomEvent(std::string_view eventName, std::optional<std::string> param, EventValue obj) {
    AnalyticsManager::TrackFireBaseCustomEvent(eventName, std::move(param), std::move(obj));
}

void SDKBundle::TrackSingularCustomEvent(std::string_view eventName, const EventProperties& eventProperties) {
    AnalyticsManager::TrackSingularCustomEvent(eventName, &eventProperties);
}

bool SDKBundle::IsEnableDevMode() { return SDKSettings().enableDevMode; }
// The string getters return references into the cached settings rather than copies; they dangle
// once ResetState frees that object.
const std::string& SDKBundle::GetFacebookID() { return SDKSettings().facebookAppId; }
const std::string& SDKBundle::GetSingularAPIKey() { return SDKSettings().SingularAPIkey; }
const std::string& SDKBundle::GetSingularSecretkey() { return SDKSettings().SingularSecretkey; }
const std::string& SDKBundle::GetSDKKey() { return SDKSettings().maxSDKKey; }
const std::string& SDKBundle::GetRewardUnitID() { return SDKSettings().androidRewardAdUnitID; }
const std::string& SDKBundle::GetInterUnitID() { return SDKSettings().androidInterstitialAdUnitID; }
const std::string& SDKBundle::GetBannerUnitID() { return SDKSettings().androidBannerAdUnitID; }
Zephra::Bundles::Internal::BundleColor SDKBundle::GetBannerBGColor() { return SDKSettings().bannerBGColor; }
float SDKBundle::GetInterIntervalTime() { return SDKSettings().interstitialIntervalTime; }
bool SDKBundle::IsEnableOpenIntervalTime() { return SDKSettings().enableOpenIntervalTime; }
float SDKBundle::GetFirstOpenInterIntervalTime() { return SDKSettings().firstOpenInterstitialIntervalTime; }
float SDKBundle::GetOpenInterIntervalTime() { return SDKSettings().OpenInterstitialIntervalTime; }
bool SDKBundle::IsEnableAndroidBannerAd() { return SDKSettings().enableBanner; }
bool SDKBundle::IsEnableIOSBannerAd() { return SDKSettings().enableIOSBanner; }

void SDKBundle::ResetState() {
    LoadedSettings().reset();
    OnBeforeGameAnalyticsInitialize.Clear();
    // Has to match the initial value in the header, or a reset bundle would warn at a different
    // count than a fresh one.
    maxEventCount = 4;
}
