#pragma once

#include "engine/services/ServiceTypes.h"
#include "engine/services/StandInSettings.h"

#include <functional>
#include <string_view>

namespace engine {

// Desktop stand-in of Firebase (app and analytics).
//
// The dependency check answers on a worker thread after the configured delay, as the real one
// may; whoever receives the answer synchronises it with the main thread. Every other call is
// safe from any thread. Worker threads are always joined: by WaitForAnswers(), Shutdown(),
// ResetStandIn() or, at the latest, when the program ends.
class Firebase {
public:
    static void Configure(const FirebaseStandIn& config);

    // Starts a check; `onAnswer` is called once, on a worker thread, unless Shutdown() drops it.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer);
    // Blocks until every check started so far has answered (tests).
    static void WaitForAnswers();
    // Drops the answers not given yet and joins the workers (runtime shutdown).
    static void Shutdown();

    // The default app, which analytics needs once the dependencies are available.
    static void CreateDefaultApp();
    static bool HasDefaultApp();

    // Events, recorded as {"kind":"event","name":…,"parameters":{…}}.
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
    static void LogEvent(std::string_view name, const ServiceParameters& parameters);

    // Default answers, no app; joins the workers first, dropping their answers.
    static void ResetStandIn();
};

} // namespace engine
