/*
 * Converts between calendar dates and seconds since year 1, and tells the time from the system or
 * from a clock set by hand. Both sources give fractional seconds as a double, which become a
 * DateTime only at the end. One shared state holds the choice of source under a mutex that can't
 * be locked twice by the same thread, so Now leaves the locking to NowSeconds.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    bool testClock = false;
    double testLocalSeconds = 0;  // seconds since 0001-01-01, fractional
    int utcOffset = 0;
};

ClockState& State() {
    static ClockState state;
    return state;
}

DateTime FromFractionalSeconds(double seconds) {
    // Floor rather than truncation keeps the fraction, and so the milliseconds, from going
    // negative for times before year 1.
    double whole = std::floor(seconds);
    DateTime t = CivilFromSeconds(static_cast<std::int64_t>(whole));
    t.millisecond = static_cast<int>((seconds - whole) * 1000.0);
    return t;
}

double SystemLocalSeconds(bool utc) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t tt = system_clock::to_time_t(now);
    std::tm parts{};
    if (utc) gmtime_r(&tt, &parts);
    else localtime_r(&tt, &parts);
    // Taken from the same reading as the calendar fields, so seconds and milliseconds belong to
    // one instant.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    DateTime t{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, 0};
    return static_cast<double>(SecondsSince0001(t)) + static_cast<double>(ms) / 1000.0;
}

} // namespace

// Howard Hinnant's days-from-civil, shifted so that 0001-01-01 is day 0.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // January and February count towards the previous year, which puts the leap day at the year's
    // end.
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t mp = (month + 9) % 12;
    // Days before month mp, with March as 0: April gives 155 / 5 = 31, May 308 / 5 = 61. For
    // 0001-01-01, mp is 10 and doy 306, which the final subtraction brings to 0.
    std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr std::int64_t kDaysFrom0000_03_01To0001_01_01 = 306;
    return era * 146097 + doe - kDaysFrom0000_03_01To0001_01_01;
}

DateTime CivilFromSeconds(std::int64_t s) {
    // Rounds down for negative input too: -1 gives day -1 and remainder 86399, that is 23:59:59 of
    // the day before.
    std::int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    std::int64_t rem = s - days * 86400;
    std::int64_t z = days + 306;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // Takes out the leap days so that dividing by 365 works. The last day of an era, 146096,
    // becomes 145999 and gives year 399, not 400.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    DateTime t;
    t.year = static_cast<int>(y + (m <= 2 ? 1 : 0));
    t.month = m;
    t.day = d;
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

std::int64_t SecondsSince0001(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime WallClock::Now() { return FromFractionalSeconds(NowSeconds()); }

DateTime WallClock::UtcNow() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // The test clock stores local time, so with an offset of 3600 a local 12:00 is 11:00 UTC.
    if (s.testClock) return FromFractionalSeconds(s.testLocalSeconds - s.utcOffset);
    return FromFractionalSeconds(SystemLocalSeconds(true));
}

double WallClock::NowSeconds() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.testClock) return s.testLocalSeconds;
    return SystemLocalSeconds(false);
}

void WallClock::SetTestClock(const DateTime& local, int utcOffsetSeconds) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.testClock = true;
    s.testLocalSeconds = static_cast<double>(SecondsSince0001(local)) + local.millisecond / 1000.0;
    s.utcOffset = utcOffsetSeconds;
}

void WallClock::Advance(double seconds) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // Has no visible effect while the system clock is in use, as SetTestClock overwrites the
    // value.
    s.testLocalSeconds += seconds;
}

void WallClock::UseSystemClock() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.testClock = false;
}

bool WallClock::IsTestClock() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.testClock;
}

} // namespace engine
