#pragma once

#include "sdk/tools/SingletonBehaviour.h"

namespace Zephra::Bundles::Internal {

class SDKBundleSettings;

// Starts the ad mediation layer. It never shows anything in this game; its one effect is the
// rewarded-item readiness the reward buttons ask about.
class AdManager : public SingletonBehaviour<AdManager> {
public:
    // Hands the layer its key and the unit identifiers of the running platform.
    void Init(const SDKBundleSettings& settings);
    bool IsInitialized() const { return mInitialized; }
    // Whether a rewarded item is loaded; the layer reports one at all times.
    static bool IsRewardedAdReady();

private:
    bool mInitialized = false;
};

} // namespace Zephra::Bundles::Internal
