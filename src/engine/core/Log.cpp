/*
 * Sends logged lines to stderr and an optional file through spdlog, and to the registered sinks.
 * Log::Write takes the one mutex, lets WriteOnce decide whether the outputs get the line or only a
 * count goes up, then passes the line to every sink regardless. Warnings and errors stay in a
 * small table whose counts become summaries when they are due, evicted or flushed; sinks do not
 * receive those summaries. The mutex is held throughout, so a sink must not call Log from its
 * Write, which would lock it again.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace engine {
namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

// spdlog writes the stderr and file lines; the pattern stays plain so the message is the
// game's own text after the level tag.
class SpdSink : public LogSink {
public:
    explicit SpdSink(std::shared_ptr<spdlog::sinks::sink> sink) : mLogger("gyrell", std::move(sink)) {
        mLogger.set_pattern("%v");
        mLogger.set_level(spdlog::level::trace);
        // Each line is flushed at once, so its text is out before an abort such as the one in
        // AssertionFailed.
        mLogger.flush_on(spdlog::level::trace);
    }
    void Write(LogLevel level, std::string_view message) override {
        // The message goes in as an argument, so braces in it are printed and not read as a
        // format.
        mLogger.log(ToSpd(level), "[{}] {}", LogLevelName(level), message);
    }

private:
    spdlog::logger mLogger;
};

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A line recently written to stderr and the file, and how often it came again since.
struct RecentLine {
    LogLevel level;
    // A copy, since the caller's view need not outlive the call.
    std::string message;
    double lastWritten;  // when the line or its last summary was written
    double lastSeen;
    long long repeats = 0;  // counted since lastWritten
};

// Few distinct lines repeat at once; past this many the least recently seen is summarised and dropped.
constexpr std::size_t kMaxRecentLines = 32;

struct LogState {
    std::mutex mutex;
    std::vector<RecentLine> recent;
    double lastSweep = 0;
    double (*clock)() = &SteadySeconds;
    std::vector<LogSink*> sinks;
    std::unique_ptr<SpdSink> stderrSink = std::make_unique<SpdSink>(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    std::unique_ptr<SpdSink> fileSink;
    bool stderrEnabled = true;
};

LogState& State() {
    // Built on first use, so logging also works while other files' statics are being initialised.
    static LogState state;
    return state;
}

} // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

namespace {

void WriteOutputs(LogState& s, LogLevel level, std::string_view message) {
    if (s.stderrEnabled) s.stderrSink->Write(level, message);
    if (s.fileSink) s.fileSink->Write(level, message);
}

void WriteSummary(LogState& s, RecentLine& line, double now) {
    // With nothing counted only the time moves on, so no "repeated 0 times" appears.
    if (line.repeats > 0) {
        WriteOutputs(s, line.level, fmt::format("{} … repeated {} times", line.message, line.repeats));
    }
    line.repeats = 0;
    line.lastWritten = now;
}

// Summaries that are due, and lines that stopped repeating leave the table.
void Sweep(LogState& s, double now) {
    s.lastSweep = now;
    // A line written at 0 s and repeated at 1 s and 2 s: a sweep at 5 s writes "repeated 2 times"
    // but keeps the entry, seen 3 s ago. A sweep at 7 s drops it, and its next appearance is
    // written in full.
    for (RecentLine& line : s.recent) {
        if (line.repeats > 0 && now - line.lastWritten >= Log::kRepeatSummarySeconds) WriteSummary(s, line, now);
    }
    // An entry with a pending count stays, or the count would be lost.
    std::erase_if(s.recent, [now](const RecentLine& line) {
        return line.repeats == 0 && now - line.lastSeen >= Log::kRepeatSummarySeconds;
    });
}

// Writes the line to stderr and the file unless it is a repeated warning or error, which is
// only counted. Information lines tell what happened, each time it happens: they all go out.
void WriteOnce(LogState& s, LogLevel level, std::string_view message) {
    if (level == LogLevel::Info) {
        WriteOutputs(s, level, message);
        return;
    }
    const double now = s.clock();
    // No timer drives the sweep: it runs only when a warning or error arrives, and at most once a
    // second. A clock that went backwards also triggers it, which brings lastSweep back in step.
    if (now - s.lastSweep >= 1.0 || now < s.lastSweep) Sweep(s, now);
    for (RecentLine& line : s.recent) {
        if (line.level != level || line.message != message) continue;
        line.lastSeen = now;
        ++line.repeats;
        // True only when the last sweep was under a second ago: written at 0 s, swept at 4.5 s and
        // seen again at 5.2 s, the line gives "repeated 1 times" at once.
        if (now - line.lastWritten >= Log::kRepeatSummarySeconds) WriteSummary(s, line, now);
        return;
    }
    WriteOutputs(s, level, message);
    // The new line is already out, so the evicted line's summary follows it. The 33rd distinct
    // line pushes out the one seen longest ago, which is written in full if it returns.
    if (s.recent.size() >= kMaxRecentLines) {
        auto oldest = std::min_element(s.recent.begin(), s.recent.end(), [](const RecentLine& a, const RecentLine& b) {
            return a.lastSeen < b.lastSeen;
        });
        WriteSummary(s, *oldest, now);
        s.recent.erase(oldest);
    }
    s.recent.push_back({level, std::string(message), now, now, 0});
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    WriteOnce(s, level, message);
    for (LogSink* sink : s.sinks) sink->Write(level, message);
}

void Log::FlushRepeats() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const double now = s.clock();
    for (RecentLine& line : s.recent) WriteSummary(s, line, now);
    // Forgetting the lines means that one logged after the flush is written in full again.
    s.recent.clear();
}

void Log::SetClockForTests(double (*now)()) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.clock = now ? now : &SteadySeconds;
    // Times from the previous clock cannot be compared with the new one's. Pending counts are
    // dropped unwritten.
    s.recent.clear();
    s.lastSweep = 0;
}

void Log::AddSink(LogSink* sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Log::Write holds the same mutex, so once this returns Log is no longer inside the sink's
    // Write and the owner may destroy it.
    std::erase(s.sinks, sink);
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

bool Log::OpenFile(const std::string& path) {
    std::unique_ptr<SpdSink> sink;
    try {
        // The true argument empties an existing file. The sink is built before the old one is
        // touched, so a failure leaves the earlier log file in use.
        sink = std::make_unique<SpdSink>(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true));
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.fileSink = std::move(sink);
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.fileSink.reset();
}

LogCapture::LogCapture() { Log::AddSink(this); }
// Runs before the members are destroyed, so no line can arrive in a dead mLines.
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(LogLevel level, std::string_view message) {
    // Taken while Log's mutex is held. The readers below take only this one, so the two cannot
    // deadlock.
    std::lock_guard lock(mMutex);
    mLines.push_back({level, std::string(message)});
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mMutex);
    // A copy, so the caller can walk it while other threads log.
    return mLines;
}

std::size_t LogCapture::Count(std::string_view message) const {
    std::lock_guard lock(mMutex);
    // Repeats count one by one: a warning logged three times gives 3 here, even where stderr shows
    // it once.
    return std::count_if(mLines.begin(), mLines.end(), [&](const Line& l) { return l.message == message; });
}

std::size_t LogCapture::Count(LogLevel level, std::string_view message) const {
    std::lock_guard lock(mMutex);
    return std::count_if(mLines.begin(), mLines.end(),
                         [&](const Line& l) { return l.level == level && l.message == message; });
}

std::size_t LogCapture::CountContaining(std::string_view part) const {
    std::lock_guard lock(mMutex);
    // An empty part matches every line.
    return std::count_if(mLines.begin(), mLines.end(),
                         [&](const Line& l) { return l.message.find(part) != std::string::npos; });
}

std::size_t LogCapture::CountLevel(LogLevel level) const {
    std::lock_guard lock(mMutex);
    return std::count_if(mLines.begin(), mLines.end(), [&](const Line& l) { return l.level == level; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mMutex);
    mLines.clear();
}

} // namespace engine
