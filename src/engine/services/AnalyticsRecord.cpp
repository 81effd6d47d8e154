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
#include <iterator>
#include <mutex>

namespace engine {
namespace {

struct RecordState {
    std::mutex mutex;
    std::string folder;          // the save folder `path` was made for
    std::filesystem::path path;  // <folder>/analytics.jsonl, remade only when the folder changes
    std::filesystem::path lastFailedPath;  // a failing path is reported once, not on every event
};

// The line being written on this thread, kept between events so its storage is reused.
std::string& LineBuffer() {
    thread_local std::string line;
    return line;
}

// Text a JSON writer puts between the quotes unchanged: printable ASCII but '"' and '\\'.
bool IsPlain(std::string_view text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    return true;
}

// Writes all of `bytes` at the end of the file, or nothing: a write cut short (a full disk) is
// cut back off, so the file never keeps half a line. The error text when it failed.
bool AppendWhole(int fd, std::string_view bytes, std::string& error) {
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

// Writes `line` (its text and newline) at the end of the record under the save folder.
void WriteLine(std::string_view line) {
    RecordState& s = State();
    std::lock_guard lock(s.mutex);
    const std::string& folder = Application::persistentDataPath();
    if (folder.empty()) return;
    if (folder != s.folder || s.path.empty()) {
        s.folder = folder;
        s.path = std::filesystem::path(folder) / AnalyticsRecord::kFileName;
    }
    std::string error;
    const int fd = ::open(s.path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // A line cut off by an earlier run (killed mid-write) is ended first, so the new event
        // is not glued onto it. Events are rare: one more look at the file's end costs nothing.
        bool written = true;
        if (EndsTorn(fd)) written = AppendWhole(fd, "\n", error);
        written = written && AppendWhole(fd, line, error);
        ::close(fd);
        if (written) {
            s.lastFailedPath.clear();
            return;
        }
    } else {
        error = std::strerror(errno);
    }
    if (s.lastFailedPath == s.path) return;
    s.lastFailedPath = s.path;
    Log::Error("cannot write the analytics record to " + s.path.string() + ": " + error);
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
    if (Application::persistentDataPath().empty()) return;
    // Invalid UTF-8 in an event name must not throw out of a service call.
    std::string& line = LineBuffer();
    line = entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line += '\n';
    WriteLine(line);
}

void AnalyticsRecord::AppendNamed(const DateTime& time, std::string_view service, std::string_view kind,
                                  std::string_view name) {
    if (!IsPlain(service) || !IsPlain(kind) || !IsPlain(name)) {
        nlohmann::ordered_json entry = NewEntry(time, service, kind);
        entry["name"] = name;
        Append(entry);
        return;
    }
    if (Application::persistentDataPath().empty()) return;
    std::string& line = LineBuffer();
    line.clear();
    fmt::format_to(std::back_inserter(line),
                   R"({{"time":"{:04}-{:02}-{:02}T{:02}:{:02}:{:02}","service":"{}","kind":"{}","name":"{}"}})" "\n",
                   time.year, time.month, time.day, time.hour, time.minute, time.second, service, kind, name);
    WriteLine(line);
}

void AnalyticsRecord::Event(std::string_view service, std::string_view name, const ServiceParameters& parameters) {
    if (parameters.empty()) return AppendNamed(WallClock::Now(), service, "event", name);
    nlohmann::ordered_json entry = NewEntry(WallClock::Now(), service, "event");
    entry["name"] = name;
    if (!parameters.empty()) entry["parameters"] = ToJson(parameters);
    Append(entry);
}

} // namespace engine
