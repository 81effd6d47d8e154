/*
 * Records attribution events, holding them back until the SDK has started. Event builds an entry
 * and either appends it to the analytics record or queues it; InitializeSingularSDK flips the flag
 * and replays the queue in order. Configuration, global properties, flag and queue share one
 * static state, so ResetStandIn clears them together.
 */
#include "engine/services/Singular.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/services/AnalyticsRecord.h"

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

constexpr const char* kService = "Singular";

struct SingularState {
    SingularStandIn config;
    bool initialized = false;
    std::map<std::string, std::string> globalProperties;
    std::vector<nlohmann::ordered_json> pending;
};

SingularState& State() {
    static SingularState state;
    return state;
}

} // namespace

void SingularSDK::Configure(const SingularStandIn& config) { State().config = config; }

void SingularSDK::SetGlobalProperty(const std::string& key, const std::string& value, bool overrideExisting) {
    auto& properties = State().globalProperties;
    // With "k" set to "a", setting it to "b" without override keeps "a".
    if (!overrideExisting && properties.count(key)) return;
    properties[key] = value;
}

std::optional<std::string> SingularSDK::GlobalProperty(const std::string& key) {
    const auto& properties = State().globalProperties;
    auto it = properties.find(key);
    if (it == properties.end()) return std::nullopt;
    return it->second;
}

void SingularSDK::InitializeSingularSDK() {
    SingularState& s = State();
    // Throws before any state changes, so queued events survive a failed start.
    if (!s.config.initError.empty()) throw std::runtime_error(s.config.initError);
    Scene* scene = Scene::Current();
    // The component must already be in the current scene; otherwise the queue also stays as it is.
    if (!scene || !scene->FindObjectOfType<SingularSDK>()) {
        Log::Error("Singular: no SingularSDK component in the scene; the SDK is not started");
        return;
    }
    // A repeated call ends here and replays nothing.
    if (s.initialized) return;
    s.initialized = true;
    // The queue is moved out before the replay; clear() then gives the moved-from vector a
    // definite empty state.
    std::vector<nlohmann::ordered_json> kept = std::move(s.pending);
    s.pending.clear();
    for (const auto& entry : kept) AnalyticsRecord::Append(entry);
}

bool SingularSDK::IsInitialized() { return State().initialized; }

void SingularSDK::Event(std::string_view name) { Event(name, {}); }

void SingularSDK::Event(std::string_view name, const ServiceParameters& attributes) {
    // Stamped when the event is sent, so a queued entry keeps its own time rather than that of the
    // replay.
    nlohmann::ordered_json entry = AnalyticsRecord::NewEntry(WallClock::Now(), kService, "event");
    entry["name"] = name;
    if (!attributes.empty()) entry["parameters"] = AnalyticsRecord::ToJson(attributes);
    SingularState& s = State();
    if (s.initialized) AnalyticsRecord::Append(entry);
    else s.pending.push_back(std::move(entry));
}

void SingularSDK::ResetStandIn() { State() = SingularState{}; }

} // namespace engine
