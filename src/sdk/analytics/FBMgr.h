#pragma once

#include "sdk/analytics/EventValue.h"
#include "sdk/tools/Singleton.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zephra::Bundles::Internal::Analytics {

// Sends the bundle's events to Facebook app events, queueing them until the SDK is initialised.
//
// Main thread only.
class FBMgr : public Singleton<FBMgr> {
public:
    static constexpr const char* TAG = "[Facebook]";

    // The SDK's initialisation callback has run (whether or not the SDK came up).
    bool isInit = false;
    std::vector<std::string> storedEvent;
    std::vector<std::pair<std::string, EventProperties>> storedComplexEvent;

    // Initialises the SDK, or, when it is up already, activates the app again.
    void Init();
    // SDK initialised: one app event with the map as parameters; otherwise queued.
    void TrackEvent(std::string_view name, const EventProperties* map);
    // A one-entry map when both `param` and `obj` are given, else none.
    void Log_Event(std::string_view name, std::optional<std::string> param, EventValue obj);
    void Log_Event_2(std::string_view name, const EventProperties* map);

    void ResetState();

private:
    void OnInitComplete();
    // The SDK's interface covers the game: the game stops while it is hidden.
    static void OnHideGame(bool isGameShown);
    static void Send(std::string_view name, const EventProperties* map);
};

} // namespace Zephra::Bundles::Internal::Analytics
