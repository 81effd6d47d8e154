#pragma once

#include "engine/core/WallClock.h"
#include "engine/services/ServiceTypes.h"

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The desktop record of everything the outside services would send: one JSON object a line,
// appended to <save folder>/analytics.jsonl, for example
//   {"time":"2026-12-20T10:00:00","service":"GameAnalytics","kind":"design","name":"FloorUnlock:0001_001"}
// Kinds: "design" (name), "progression" (status, progression01..03, fields, mergeFields) and
// "event" (name, parameters). `time` is the local wall-clock time the event was sent.
// Credentials never reach the record: no call here takes one.
//
// Safe from any thread (the Firebase stand-in may send from its worker). Nothing is written
// while no save folder is set; a file that cannot be written is logged once per path until a
// write works again. Each event is one whole line or nothing: a write the disk cuts short is
// taken back, and a line an earlier run left cut off is ended before the next one.
class AnalyticsRecord {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // <save folder>/analytics.jsonl, or empty without a save folder.
    static std::filesystem::path Path();

    // The start of a line: {"time":…, "service":…, "kind":…}; callers add their fields.
    static nlohmann::ordered_json NewEntry(const DateTime& time, std::string_view service, std::string_view kind);
    // Appends one finished entry as a line.
    static void Append(const nlohmann::ordered_json& entry);
    // Appends {"time":…, "service":…, "kind":…, "name":…} as a line, the same bytes as Append of
    // that entry. Texts that are plain printable ASCII are written straight into a reused line,
    // so a steady stream of such events takes nothing from the heap.
    static void AppendNamed(const DateTime& time, std::string_view service, std::string_view kind,
                            std::string_view name);

    static void Event(std::string_view service, std::string_view name, const ServiceParameters& parameters);

    // "2026-12-20T10:00:00".
    static std::string TimeText(const DateTime& time);
    // A parameter list as a JSON object (later duplicates of a name win).
    static nlohmann::ordered_json ToJson(const ServiceParameters& parameters);
};

} // namespace engine
