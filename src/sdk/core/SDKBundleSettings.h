#pragma once

#include "engine/services/StandInSettings.h"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Zephra::Bundles::Internal {

struct BundleColor {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const BundleColor&) const = default;
};

// The bundle's settings asset, assets/SDKBundle/Settings.json. Every field is optional in the
// file and keeps the default below when missing; a field of the wrong type is logged and keeps
// its default too.
//
// Credentials (keys, secrets, identifiers) are empty here and in the shipped asset: a release
// build writes them into its asset. They are never logged and never reach the analytics record.
class SDKBundleSettings {
public:
    static constexpr const char* SETTING_RESOURCES_PATH = "SDKBundle/Settings";

    // The asset, or nothing when it is missing, is not valid JSON, or is not a JSON object.
    static std::optional<SDKBundleSettings> Load();
    // The fields of a JSON object; `where` names it in warnings.
    static SDKBundleSettings FromJson(const nlohmann::json& object, const std::string& where = SETTING_RESOURCES_PATH);

    bool enableFPS = false;
    bool enableDevMode = false;

    std::string gameAnalyticsAndroidGameKey;
    std::string gameAnalyticsAndroidSecretKey;
    std::string gameAnalyticsIosGameKey;
    std::string gameAnalyticsIosSecretKey;
    bool enableAutoBuildNumber = true;

    std::string facebookAppId;
    std::string clientToken;

    std::string SingularAPIkey;
    std::string SingularSecretkey;

    // Ad mediation; carried as data, the layer is only started.
    std::string maxSDKKey;
    bool enableOpenIntervalTime = true;
    float interstitialIntervalTime = 10;
    float firstOpenInterstitialIntervalTime = 180;
    float OpenInterstitialIntervalTime = 60;
    bool enableMaxAdReview = false;
    bool enableBanner = false;
    bool enableIOSBanner = false;
    std::string androidAdmobAppID;
    std::string androidRewardAdUnitID;
    std::string androidInterstitialAdUnitID;
    std::string androidBannerAdUnitID;
    std::string iOSAdmobAppID;
    std::string iOSRewardAdUnitID;
    std::string iOSInterstitialAdUnitID;
    std::string iOSBannerAdUnitID;
    BundleColor bannerBGColor;  // {"r":1,"g":1,"b":1,"a":1} in the asset

    std::string EditorIdfa;

    // The hashed identifiers of the consent platform's test devices (developer mode).
    std::vector<std::string> consentTestDeviceIds;

    // How the desktop stand-ins of the outside services answer ("desktopServices").
    engine::StandInSettings desktopServices;
};

} // namespace Zephra::Bundles::Internal
