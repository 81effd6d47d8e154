#pragma once

#include "engine/core/Component.h"
#include "engine/services/ServiceTypes.h"

#include <string>
#include <string_view>

namespace engine {

enum class GAProgressionStatus { Undefined, Start, Complete, Fail };
std::string_view GAProgressionStatusName(GAProgressionStatus status);

// Desktop stand-in of the GameAnalytics SDK. Its scene component only marks that the SDK is
// present in the scene; the calls are class-wide, as the SDK's are. Events sent before
// Initialize() are kept and recorded, in the order sent, once it runs; the minute clock may
// speak in the same first frame as the bootstrap that initialises the SDK.
//
// Main thread only.
class GameAnalytics : public Component {
public:
    static void Initialize();
    static bool IsInitialized();

    // A design event, recorded as {"kind":"design","name":…}.
    static void NewDesignEvent(std::string_view eventName);
    // A progression event; empty progression parts and absent fields are left out of the record.
    static void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                    std::string_view progression02 = {}, std::string_view progression03 = {},
                                    const ServiceParameters* customFields = nullptr, bool mergeFields = false);

    // The build reported with the events of every platform.
    static void SetBuildAllPlatforms(std::string build);
    static const std::string& Build();

    // Events waiting for Initialize().
    static std::size_t PendingCount();
    // Not initialised, nothing kept, no build (a new runtime, tests).
    static void ResetStandIn();
};

} // namespace engine
