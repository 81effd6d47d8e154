/*
 * Selects the mediation key and the ad unit identifiers for the running platform from the
 * settings, starts the mediation layer with them, and passes the readiness question straight on to
 * that layer.
 */
#include "sdk/ads/AdManager.h"

#include "engine/core/Application.h"
#include "engine/services/AdMediation.h"
#include "sdk/core/SDKBundleSettings.h"

namespace Zephra::Bundles::Internal {

void AdManager::Init(const SDKBundleSettings& settings) {
    // Every platform other than IPhonePlayer takes the Android identifiers and the plain
    // enableBanner switch.
    bool ios = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    engine::AdMediationConfig config;
    config.sdkKey = settings.maxSDKKey;
    config.rewardUnitId = ios ? settings.iOSRewardAdUnitID : settings.androidRewardAdUnitID;
    config.interstitialUnitId = ios ? settings.iOSInterstitialAdUnitID : settings.androidInterstitialAdUnitID;
    config.bannerUnitId = ios ? settings.iOSBannerAdUnitID : settings.androidBannerAdUnitID;
    config.bannerEnabled = ios ? settings.enableIOSBanner : settings.enableBanner;
    engine::AdMediation::Initialize(config);
    mInitialized = true;
}

bool AdManager::IsRewardedAdReady() { return engine::AdMediation::IsRewardedAdReady(); }

} // namespace Zephra::Bundles::Internal
