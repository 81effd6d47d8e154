#pragma once

#include "engine/services/StandInSettings.h"

#include <functional>

namespace engine {

// Desktop stand-in of the Google mobile ads SDK, which hosts the consent platform. It serves
// no ads; it only keeps the settings it is given.
//
// Main thread only.
class MobileAds {
public:
    static void Configure(const MobileAdsStandIn& config);

    // Throws std::runtime_error when the stand-in is told to fail; otherwise calls
    // `onInitialized` at once.
    static void Initialize(const std::function<void()>& onInitialized);
    static bool IsInitialized();
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool iOSAppPauseOnBackground();
    static void SetRaiseAdEventsOnMainThread(bool onMainThread);
    static bool RaiseAdEventsOnMainThread();

    static void ResetStandIn();
};

} // namespace engine
