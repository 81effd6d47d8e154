/*
 * Supplies default folders for saves and assets, and reads a clock time from text. The folders
 * come from the environment or the running binary's location, with a relative path as the last
 * resort.
 */
#include "engine/platform/RuntimeOptions.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine {

std::filesystem::path DefaultSaveDir() {
    // A variable that is set but empty counts as missing.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gyrell";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "gyrell";
    return "gyrell-save";
}

std::filesystem::path DefaultAssetsDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return exe.parent_path() / "assets";
}

bool ParseClockOption(const std::string& text, DateTime& out) {
    DateTime t;
    char tail = 0;
    // The trailing %c must find nothing: "2026-2-3T04:05:06xx" also has 19 characters but converts
    // seven fields, not six.
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                                         &t.minute, &t.second, &tail) != 6)
        return false;
    // %2d accepts a sign, so "-5" can arrive as a negative field.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59 ||
        t.hour < 0 || t.minute < 0 || t.second < 0)
        return false;
    // Reject days the month does not have (2026-02-30) by a round trip through the calendar.
    DateTime back = CivilFromSeconds(SecondsSince0001(t));
    if (back.day != t.day || back.month != t.month) return false;
    out = t;
    return true;
}

} // namespace engine
