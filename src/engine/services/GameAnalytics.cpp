/*
 * Turns design and progression events into analytics record entries, holding them in memory until
 * Initialize is called. Before that, Send queues each finished entry; Initialize then writes the
 * queue in the order it was filled, and later events go straight to the record. An entry takes its
 * time when the event is made, so one from 10:00:00 keeps that time even if initialisation follows
 * at 10:00:05.
 */
#include "engine/services/GameAnalytics.h"

#include "engine/core/WallClock.h"
#include "engine/services/AnalyticsRecord.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {
namespace {

constexpr const char* kService = "GameAnalytics";

struct GAState {
    bool initialized = false;
    std::string build;
    std::vector<nlohmann::ordered_json> pending;  // finished record entries, stamped when sent
};

GAState& State() {
    static GAState state;
    return state;
}

void Send(nlohmann::ordered_json entry) {
    GAState& s = State();
    if (s.initialized) AnalyticsRecord::Append(entry);
    else s.pending.push_back(std::move(entry));
}

} // namespace

std::string_view GAProgressionStatusName(GAProgressionStatus status) {
    switch (status) {
    case GAProgressionStatus::Undefined: return "Undefined";
    case GAProgressionStatus::Start: return "Start";
    case GAProgressionStatus::Complete: return "Complete";
    case GAProgressionStatus::Fail: return "Fail";
    }
    // Reached for a value outside the enumerators, such as one made by a cast.
    return "Undefined";
}

void GameAnalytics::Initialize() {
    GAState& s = State();
    if (s.initialized) return;
    s.initialized = true;
    std::vector<nlohmann::ordered_json> kept = std::move(s.pending);
    s.pending.clear();
    for (const auto& entry : kept) AnalyticsRecord::Append(entry);
}

bool GameAnalytics::IsInitialized() { return State().initialized; }

void GameAnalytics::NewDesignEvent(std::string_view eventName) {
    // Once initialised, plain ASCII names skip building a JSON object; before that an entry is
    // needed, because the queue stores entries.
    if (State().initialized) return AnalyticsRecord::AppendNamed(WallClock::Now(), kService, "design", eventName);
    nlohmann::ordered_json entry = AnalyticsRecord::NewEntry(WallClock::Now(), kService, "design");
    entry["name"] = eventName;
    Send(std::move(entry));
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                        std::string_view progression02, std::string_view progression03,
                                        const ServiceParameters* customFields, bool mergeFields) {
    nlohmann::ordered_json entry = AnalyticsRecord::NewEntry(WallClock::Now(), kService, "progression");
    entry["status"] = GAProgressionStatusName(status);
    entry["progression01"] = progression01;
    // Empty levels are left out: Start with "0001" and two empty strings yields status,
    // progression01 and no other level.
    if (!progression02.empty()) entry["progression02"] = progression02;
    if (!progression03.empty()) entry["progression03"] = progression03;
    // Null leaves the key out, whereas an empty list still writes an empty object.
    if (customFields) entry["fields"] = AnalyticsRecord::ToJson(*customFields);
    entry["mergeFields"] = mergeFields;
    Send(std::move(entry));
}

void GameAnalytics::SetBuildAllPlatforms(std::string build) { State().build = std::move(build); }
const std::string& GameAnalytics::Build() { return State().build; }
std::size_t GameAnalytics::PendingCount() { return State().pending.size(); }
void GameAnalytics::ResetStandIn() { State() = GAState{}; }

} // namespace engine
