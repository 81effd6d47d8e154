#pragma once

#include <cstdint>

namespace engine {

// A calendar date-time without zone, to the second.
struct DateTime {
    int year = 1;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    auto operator<=>(const DateTime&) const = default;
};

// Days since 0001-01-01 of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
DateTime CivilFromSeconds(std::int64_t secondsSinceEpoch0001);
// Whole seconds since 0001-01-01T00:00:00 (the persisted timestamp base of the game).
std::int64_t SecondsSince0001(const DateTime& t);

// The wall clock the game reads for everything that must survive a restart (boost end times,
// offline absence, daily caps). The real clock reads the system; a test clock is set and
// advanced by hand, and headless runs advance it with game time.
class WallClock {
public:
    // Local time and UTC now. Under a test clock both are the test time plus the fixed offset.
    static DateTime Now();
    static DateTime UtcNow();
    // Local seconds since 0001-01-01, with the millisecond fraction.
    static double NowSeconds();

    // Replaces the system clock by a test clock starting at `local` (utcOffsetSeconds = local - UTC).
    static void SetTestClock(const DateTime& local, int utcOffsetSeconds = 0);
    static void Advance(double seconds);
    static void UseSystemClock();
    static bool IsTestClock();
};

} // namespace engine
