#pragma once

#include <string>

namespace engine {

// What the ad mediation layer starts with. Identifiers and the SDK key are configuration of
// a release build; the stand-in keeps none of them.
struct AdMediationConfig {
    std::string sdkKey;
    std::string rewardUnitId;
    std::string interstitialUnitId;
    std::string bannerUnitId;
    bool bannerEnabled = false;
};

// Desktop stand-in of the ad mediation service. It is only started; it never shows anything,
// and it reports a rewarded item ready at all times, so reward actions are always offered.
//
// Main thread only.
class AdMediation {
public:
    static void Initialize(const AdMediationConfig& config);
    static bool IsInitialized();
    static bool IsRewardedAdReady() { return true; }
    static void ResetStandIn();
};

} // namespace engine
