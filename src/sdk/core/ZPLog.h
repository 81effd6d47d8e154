#pragma once

#include <string>
#include <string_view>

namespace Zephra::Bundles::Internal {

// How much the bundle logs; kept as its number.
enum class ZPLogLevel : int { ERROR = 0, WARNING = 1, DEBUG = 2 };

std::string_view ZPLogLevelName(ZPLogLevel level);

// The bundle's logger: every line reads " ZPSDKBundle/" + tag + ": " + message (the leading
// blank is part of the form) on the engine log. Log writes at DEBUG only, LogW above ERROR,
// LogE always. Level and switch are class-wide and start at DEBUG, enabled.
//
// Safe from any thread (Firebase's readiness answer logs from its worker).
class ZPLog {
public:
    // Sets the level and switches the bundle's lines on.
    static void Initialize(ZPLogLevel level);
    static void Log(std::string_view tag, std::string_view message);
    static void LogW(std::string_view tag, std::string_view message);
    static void LogE(std::string_view tag, std::string_view message);
    static void EnableLogs();
    static void DisableLogs();
    static bool IsLogsEnabled();
    static ZPLogLevel Level();
    static std::string Format(std::string_view tag, std::string_view message);

    // Level DEBUG, enabled (a new runtime, tests).
    static void ResetState();
};

} // namespace Zephra::Bundles::Internal
