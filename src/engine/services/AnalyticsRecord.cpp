#include "engine/services/AnalyticsRecord.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

struct RecordState {
    std::mutex mutex;
    std::filesystem::path lastFailedPath;  // a failing path is reported once, not on every event
};

// Writes all of `bytes` at the end of the file, or nothing: a write cut short (a full disk) is
// cut back off, so the file never keeps half a line. The error text when it failed.
bool AppendWhole(int fd, const std::string& bytes, std::string& error) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    ssize_t written;
    do {
        written = ::write(fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(bytes.size())) return true;
    error = written < 0 ? std::strerror(errno) : "the disk took only part of the line";
    if (written > 0 && ::ftruncate(fd, info.st_size) != 0) error += "; the cut-off line stays";
    return false;
}

// True when the file ends in the middle of a line (the last write of an earlier run was cut off).
bool EndsTorn(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size == 0) return false;
    char last = '\n';
    return ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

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
    line += '\n';
    RecordState& s = State();
    std::lock_guard lock(s.mutex);
    std::string error;
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // A line cut off by an earlier run (killed mid-write) is ended first, so the new event
        // is not glued onto it. Events are rare: one more look at the file's end costs nothing.
        if (EndsTorn(fd)) line.insert(0, 1, '\n');
        const bool written = AppendWhole(fd, line, error);
        ::close(fd);
        if (written) {
            s.lastFailedPath.clear();
            return;
        }
    } else {
        error = std::strerror(errno);
    }
    if (s.lastFailedPath == path) return;
    s.lastFailedPath = path;
    Log::Error("cannot write the analytics record to " + path.string() + ": " + error);
}

void AnalyticsRecord::Event(std::string_view service, std::string_view name, const ServiceParameters& parameters) {
    nlohmann::ordered_json entry = NewEntry(WallClock::Now(), service, "event");
    entry["name"] = name;
    if (!parameters.empty()) entry["parameters"] = ToJson(parameters);
    Append(entry);
}

} // namespace engine
