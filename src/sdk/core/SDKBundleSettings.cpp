/*
 * Turns the bundle's JSON settings asset into a settings object. Load fetches the document and
 * turns away one of the wrong shape, then hands it to FromJson, which reads named fields over a
 * default-constructed object. Nested sections are read with a longer path, so that warnings can
 * point to the place inside the asset. No state is kept between calls: each successful Load builds
 * a new object.
 */
#include "sdk/core/SDKBundleSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/services/JsonFields.h"

#include <nlohmann/json.hpp>

namespace Zephra::Bundles::Internal {

std::optional<SDKBundleSettings> SDKBundleSettings::Load() {
    std::optional<nlohmann::json> json = engine::Resources::LoadJson(SETTING_RESOURCES_PATH);
    if (!json) return std::nullopt;
    // Valid JSON may still be an array or a bare number, which has no named fields for FromJson to
    // read.
    if (!json->is_object()) {
        engine::Log::Error(std::string(SETTING_RESOURCES_PATH) + ": the settings must be a JSON object");
        return std::nullopt;
    }
    return FromJson(*json);
}

SDKBundleSettings SDKBundleSettings::FromJson(const nlohmann::json& object, const std::string& where) {
    SDKBundleSettings s;
    engine::JsonFields f(object, where);
    // The key strings are the asset's format and JSON keys are case-sensitive, so the mixed
    // spellings (SingularAPIkey, OpenInterstitialIntervalTime, iOSAdmobAppID) must stay as they
    // are. Renaming one here would leave that field at its default with existing assets.
    f.Read("enableFPS", s.enableFPS);
    f.Read("enableDevMode", s.enableDevMode);
    f.Read("gameAnalyticsAndroidGameKey", s.gameAnalyticsAndroidGameKey);
    f.Read("gameAnalyticsAndroidSecretKey", s.gameAnalyticsAndroidSecretKey);
    f.Read("gameAnalyticsIosGameKey", s.gameAnalyticsIosGameKey);
    f.Read("gameAnalyticsIosSecretKey", s.gameAnalyticsIosSecretKey);
    f.Read("enableAutoBuildNumber", s.enableAutoBuildNumber);
    f.Read("facebookAppId", s.facebookAppId);
    f.Read("clientToken", s.clientToken);
    f.Read("SingularAPIkey", s.SingularAPIkey);
    f.Read("SingularSecretkey", s.SingularSecretkey);
    f.Read("maxSDKKey", s.maxSDKKey);
    f.Read("enableOpenIntervalTime", s.enableOpenIntervalTime);
    f.Read("interstitialIntervalTime", s.interstitialIntervalTime);
    f.Read("firstOpenInterstitialIntervalTime", s.firstOpenInterstitialIntervalTime);
    f.Read("OpenInterstitialIntervalTime", s.OpenInterstitialIntervalTime);
    f.Read("enableMaxAdReview", s.enableMaxAdReview);
    f.Read("enableBanner", s.enableBanner);
    f.Read("enableIOSBanner", s.enableIOSBanner);
    f.Read("androidAdmobAppID", s.androidAdmobAppID);
    f.Read("androidRewardAdUnitID", s.androidRewardAdUnitID);
    f.Read("androidInterstitialAdUnitID", s.androidInterstitialAdUnitID);
    f.Read("androidBannerAdUnitID", s.androidBannerAdUnitID);
    f.Read("iOSAdmobAppID", s.iOSAdmobAppID);
    f.Read("iOSRewardAdUnitID", s.iOSRewardAdUnitID);
    f.Read("iOSInterstitialAdUnitID", s.iOSInterstitialAdUnitID);
    f.Read("iOSBannerAdUnitID", s.iOSBannerAdUnitID);
    // A partial colour works: {"a":0} changes only the alpha and leaves r, g and b at 1.
    if (const nlohmann::json* color = f.Object("bannerBGColor")) {
        engine::JsonFields c(*color, where + "/bannerBGColor");
        c.Read("r", s.bannerBGColor.r);
        c.Read("g", s.bannerBGColor.g);
        c.Read("b", s.bannerBGColor.b);
        c.Read("a", s.bannerBGColor.a);
    }
    f.Read("EditorIdfa", s.EditorIdfa);
    f.Read("consentTestDeviceIds", s.consentTestDeviceIds);
    if (const nlohmann::json* services = f.Object("desktopServices"))
        s.desktopServices = engine::ServiceStandIns::Parse(*services, where + "/desktopServices");
    return s;
}

} // namespace Zephra::Bundles::Internal
