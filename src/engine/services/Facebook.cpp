/*
 * Simulates starting the SDK and writes app events to the analytics record. Init schedules a
 * delayed reply that settles the initialised flag, and until that flag is true LogAppEvent drops
 * events instead of queueing them. The calls share one process-wide state, whose generation number
 * ties a pending reply to the run that asked for it.
 */
#include "engine/services/Facebook.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/services/AnalyticsRecord.h"
#include "engine/services/ServiceCallbacks.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr const char* kService = "Facebook";

struct FacebookState {
    FacebookStandIn config;
    bool initialized = false;
    bool autoLog = true;
    int activations = 0;
    std::function<void(bool)> onHideGame;
    unsigned generation = 0;  // answers of an earlier run are dropped after a reset
};

FacebookState& State() {
    static FacebookState state;
    return state;
}

} // namespace

void Facebook::Configure(const FacebookStandIn& config) { State().config = config; }
bool Facebook::IsInitialized() { return State().initialized; }

void Facebook::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    FacebookState& s = State();
    // Stored at once, so SimulateGameShown can reach it before initialisation completes.
    s.onHideGame = std::move(onHideGame);
    unsigned generation = s.generation;
    ServiceCallbacks::After(s.config.initSeconds, [generation, done = std::move(onInitComplete)] {
        FacebookState& state = State();
        if (state.generation != generation) return;
        // Set before the completion callback, which runs for either outcome; callers must ask
        // IsInitialized to tell success from failure.
        state.initialized = state.config.initialises;
        if (done) done();
    });
}

void Facebook::SetAutoLogAppEventsEnabled(bool enabled) { State().autoLog = enabled; }
bool Facebook::AutoLogAppEventsEnabled() { return State().autoLog; }
void Facebook::ActivateApp() { ++State().activations; }
int Facebook::ActivationCount() { return State().activations; }

void Facebook::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                           const ServiceParameters& parameters) {
    if (!State().initialized) {
        Log::Warning("Facebook app event " + std::string(name) + " dropped: the SDK is not initialised");
        return;
    }
    nlohmann::ordered_json entry = AnalyticsRecord::NewEntry(WallClock::Now(), kService, "event");
    entry["name"] = name;
    // Tests for presence, not value: a sum of 0 is still written, while an absent one leaves the
    // key out.
    if (valueToSum) entry["valueToSum"] = *valueToSum;
    if (!parameters.empty()) entry["parameters"] = AnalyticsRecord::ToJson(parameters);
    AnalyticsRecord::Append(entry);
}

void Facebook::SimulateGameShown(bool shown) {
    // A copy: the callback may call Init again, which replaces it.
    std::function<void(bool)> callback = State().onHideGame;
    if (callback) callback(shown);
}

void Facebook::ResetStandIn() {
    // Saved before the wipe and raised by one, so a pending Init reply holding the old number no
    // longer matches.
    unsigned generation = State().generation + 1;
    State() = FacebookState{};
    State().generation = generation;
}

} // namespace engine
