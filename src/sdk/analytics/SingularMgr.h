#pragma once

#include "sdk/analytics/EventValue.h"
#include "sdk/tools/Singleton.h"

#include <string_view>

namespace Zephra::Bundles::Internal::Analytics {

// Starts Singular attribution and forwards events to it.
//
// Main thread only.
class SingularMgr : public Singleton<SingularMgr> {
public:
    static constexpr const char* TAG = "[Singular]";

    // Creates the "SingularSDKObject" scene object with the SDK's component, sets the app
    // version as a global property, hands over the credentials from the facade and starts the SDK.
    void Init();
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, const EventProperties& attributes);
};

} // namespace Zephra::Bundles::Internal::Analytics
