#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error": the tag written before every line.
std::string_view LogLevelName(LogLevel level);

// Receives every logged line. Sinks are borrowed: whoever adds one removes it before it dies.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The one logger of the program. Messages are written exactly as given, after a level tag,
// to every sink. Safe to call from any thread (the Firebase stand-in answers on a worker).
//
// stderr and the log file do not repeat themselves: a warning or error logged again within
// kRepeatSummarySeconds of its last appearance there is counted instead, and the count comes
// out as "<message> … repeated N times" at most once per interval (and at FlushRepeats()).
// Information lines, the record of what happened, always go out. Sinks receive every line.
class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);

    // stderr is on by default; tests and tools may silence it.
    static void SetStderrEnabled(bool enabled);
    // Appends every line to a file as well; false when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    static constexpr double kRepeatSummarySeconds = 5.0;
    // Writes the summaries of the repeats counted so far (the end of a run calls it).
    static void FlushRepeats();
    // Seconds on a steady clock; tests replace it to step time (null restores the real one).
    static void SetClockForTests(double (*now)());
};

// Keeps every line logged while it lives, for tests that assert on exact messages.
class LogCapture : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };

    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;

    std::vector<Line> Lines() const;
    // Number of lines whose message is exactly `message` (any level when none is given).
    std::size_t Count(std::string_view message) const;
    std::size_t Count(LogLevel level, std::string_view message) const;
    // Number of lines containing `part`.
    std::size_t CountContaining(std::string_view part) const;
    bool Contains(std::string_view message) const { return Count(message) > 0; }
    std::size_t CountLevel(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mMutex;
    std::vector<Line> mLines;
};

} // namespace engine
