#include "engine/services/AnalyticsRecord.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct RecordState {
    std::mutex mutex;
    std::filesystem::path lastFailedPath;  // a failing path is reported once, not on every event
};

RecordState& State() {
    static RecordState state;
    return state;
}

nlohmann::ordered_json ValueToJson(const ServiceValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
            else return v;
        },
        value);
}

} // namespace

std::filesystem::path AnalyticsRecord::Path() {
    const std::string& folder = Application::persistentDataPath();
    if (folder.empty()) return {};
    return std::filesystem::path(folder) / kFileName;
}

std::string AnalyticsRecord::TimeText(const DateTime& t) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

nlohmann::ordered_json AnalyticsRecord::NewEntry(const DateTime& time, std::string_view service,
                                                 std::string_view kind) {
    nlohmann::ordered_json entry;
    entry["time"] = TimeText(time);
    entry["service"] = service;
    entry["kind"] = kind;
    return entry;
}

nlohmann::ordered_json AnalyticsRecord::ToJson(const ServiceParameters& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : parameters) object[name] = ValueToJson(value);
    return object;
}

void AnalyticsRecord::Append(const nlohmann::ordered_json& entry) {
    std::filesystem::path path = Path();
    if (path.empty()) return;
    // Invalid UTF-8 in an event name must not throw out of a service call.
    std::string line = entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    RecordState& s = State();
    std::lock_guard lock(s.mutex);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    if (out) return;
    if (s.lastFailedPath == path) return;
    s.lastFailedPath = path;
    Log::Error("cannot write the analytics record to " + path.string());
}

void AnalyticsRecord::Event(std::string_view service, std::string_view name, const ServiceParameters& parameters) {
    nlohmann::ordered_json entry = NewEntry(WallClock::Now(), service, "event");
    entry["name"] = name;
    if (!parameters.empty()) entry["parameters"] = ToJson(parameters);
    Append(entry);
}

} // namespace engine
