/*
 * Filters the bundle's log lines by level and by an on/off switch, puts the tag prefix in front
 * and passes them to the engine log. The level and the switch are two separate atomics, so a line
 * can be tested from any thread without a lock.
 */
#include "sdk/core/ZPLog.h"

#include "engine/core/Log.h"

#include <atomic>
#include <string>

namespace Zephra::Bundles::Internal {
namespace {

std::atomic<int> sLevel{static_cast<int>(ZPLogLevel::DEBUG)};
std::atomic<bool> sEnabled{true};

// A lower number is more severe. At WARNING (1), errors (0) and warnings (1) pass, while debug
// lines (2) don't. With the switch off, even errors are dropped.
bool Allows(ZPLogLevel atLeast) {
    return sEnabled.load() && sLevel.load() >= static_cast<int>(atLeast);
}

} // namespace

std::string_view ZPLogLevelName(ZPLogLevel level) {
    switch (level) {
    case ZPLogLevel::ERROR: return "ERROR";
    case ZPLogLevel::WARNING: return "WARNING";
    case ZPLogLevel::DEBUG: return "DEBUG";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "DEBUG";
}

void ZPLog::Initialize(ZPLogLevel level) {
    sLevel.store(static_cast<int>(level));
    sEnabled.store(true);
}

std::string ZPLog::Format(std::string_view tag, std::string_view message) {
    std::string line = " ZPSDKBundle/";
    line.append(tag).append(": ").append(message);
    return line;
}

void ZPLog::Log(std::string_view tag, std::string_view message) {
    if (!Allows(ZPLogLevel::DEBUG)) return;
    // The line of Format, built in storage reused between the (frequent) debug lines.
    thread_local std::string line;
    // Assigning reuses the buffer's capacity from earlier lines. The text must stay the same as
    // Format's, so change both together.
    line.assign(" ZPSDKBundle/").append(tag).append(": ").append(message);
    engine::Log::Info(line);
}

void ZPLog::LogW(std::string_view tag, std::string_view message) {
    if (Allows(ZPLogLevel::WARNING)) engine::Log::Warning(Format(tag, message));
}

void ZPLog::LogE(std::string_view tag, std::string_view message) {
    if (Allows(ZPLogLevel::ERROR)) engine::Log::Error(Format(tag, message));
}

void ZPLog::EnableLogs() { sEnabled.store(true); }
void ZPLog::DisableLogs() { sEnabled.store(false); }
bool ZPLog::IsLogsEnabled() { return sEnabled.load(); }
ZPLogLevel ZPLog::Level() { return static_cast<ZPLogLevel>(sLevel.load()); }

void ZPLog::ResetState() {
    sLevel.store(static_cast<int>(ZPLogLevel::DEBUG));
    sEnabled.store(true);
}

} // namespace Zephra::Bundles::Internal
