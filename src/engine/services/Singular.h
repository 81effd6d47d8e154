#pragma once

#include "engine/core/Component.h"
#include "engine/services/ServiceTypes.h"
#include "engine/services/StandInSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Desktop stand-in of the Singular attribution SDK. Its scene component carries the
// credentials the SDK starts with; the stand-in checks only that the component exists and
// never logs or records them. Events sent before InitializeSingularSDK() are kept and
// recorded, in order, once it has run.
//
// Main thread only.
class SingularSDK : public Component {
public:
    std::string SingularAPIKey;
    std::string SingularSecret;
    std::string facebookAppId;

    static void Configure(const SingularStandIn& config);

    // Sent with every event; an existing property is replaced only with `overrideExisting`.
    static void SetGlobalProperty(const std::string& key, const std::string& value, bool overrideExisting);
    static std::optional<std::string> GlobalProperty(const std::string& key);

    // Starts the SDK from the SingularSDK component of the current scene. Without one it logs
    // an error and stays off. Throws std::runtime_error when the stand-in is told to fail.
    static void InitializeSingularSDK();
    static bool IsInitialized();

    // Recorded as {"kind":"event","name":…,"parameters":{…attributes}}.
    static void Event(std::string_view name);
    static void Event(std::string_view name, const ServiceParameters& attributes);

    static void ResetStandIn();
};

} // namespace engine
