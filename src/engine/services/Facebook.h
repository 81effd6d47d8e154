#pragma once

#include "engine/services/ServiceTypes.h"
#include "engine/services/StandInSettings.h"

#include <functional>
#include <optional>
#include <string_view>

namespace engine {

// Desktop stand-in of the Facebook SDK's app events. Init answers through its completion
// callback on the main thread after the configured delay, initialised or not as configured.
//
// Main thread only.
class Facebook {
public:
    static void Configure(const FacebookStandIn& config);

    static bool IsInitialized();
    // `onHideGame(isGameShown)` is called when the SDK's own interface covers the game (false)
    // and when it is gone again (true).
    static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame);
    static void SetAutoLogAppEventsEnabled(bool enabled);
    static bool AutoLogAppEventsEnabled();
    static void ActivateApp();
    static int ActivationCount();
    // Recorded as {"kind":"event","name":…,"parameters":{…}} (with "valueToSum" when given).
    // Dropped with a warning while the SDK is not initialised, as the SDK does.
    static void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                            const ServiceParameters& parameters);

    // The stand-in's own interface covering or uncovering the game: calls the hide callback.
    static void SimulateGameShown(bool shown);
    // Not initialised, default answers, no callbacks (a new runtime, tests).
    static void ResetStandIn();
};

} // namespace engine
