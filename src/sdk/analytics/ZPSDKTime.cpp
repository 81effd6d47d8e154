/*
 * Counts minutes of play, stores the counts under preference keys and reports them as events.
 * Start creates the keys, restores or sets the first date and sends minute 0 on a first run;
 * Update then adds up frame time and, at each full minute, stores the new count before sending it.
 * The day count decides whether the install-day event is still sent. The text helpers write and
 * read the stored first date.
 */
#include "sdk/analytics/ZPSDKTime.h"

#include "engine/core/Time.h"
#include "framework/persist/CfgKeys.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/SingularMgr.h"
#include "sdk/core/ZPLog.h"

#include <fmt/format.h>

#include <charconv>

namespace Zephra::Bundles::Internal {
namespace {

using Analytics::AnalyticsManager;
using Analytics::EventValue;

// Reads a whole number at the front of `text`, moving past it.
bool TakeNumber(std::string_view& text, int& out) {
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but no plus sign or space, and reports a number too large
    // for int as an error. From "12/20" it reads 12 and leaves "/20".
    auto [next, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc() || next == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    return true;
}

// Moves past the character only on a match; otherwise the text is left as it was.
bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// The range test rejects gross errors; the round trip catches days the month does not have. 31
// April comes back as 1 May, so the day differs and the date is refused.
bool IsValidDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // The day must survive a round trip through the day count.
    engine::DateTime back = engine::CivilFromSeconds(engine::DaysFromCivil(year, month, day) * 86400);
    return back.day == day && back.month == month;
}

} // namespace

ZPSDKTime::ZPSDKTime() = default;
ZPSDKTime::~ZPSDKTime() = default;

std::string ZPSDKTime::GeneralDateText(const engine::DateTime& t) {
    // Hours 0 and 12 both show as 12, told apart by AM and PM: 0 gives 12 AM, 12 gives 12 PM and
    // 13 gives 1 PM.
    int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    // "M/d/yyyy h:mm:ss tt": the year always has four digits.
    return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", t.month, t.day, t.year, hour12, t.minute, t.second,
                       t.hour < 12 ? "AM" : "PM");
}

// Consumes the text from the front, each step running only if the one before it matched, so one
// wrong character ends in nullopt instead of a half-read date.
std::optional<engine::DateTime> ZPSDKTime::ParseGeneralDateText(std::string_view text) {
    engine::DateTime t;
    if (!TakeNumber(text, t.month) || !TakeChar(text, '/') || !TakeNumber(text, t.day) || !TakeChar(text, '/') ||
        !TakeNumber(text, t.year) || !IsValidDate(t.year, t.month, t.day))
        return std::nullopt;
    if (text.empty()) return t;
    int hour12 = 0;
    if (!TakeChar(text, ' ') || !TakeNumber(text, hour12) || !TakeChar(text, ':') || !TakeNumber(text, t.minute) ||
        !TakeChar(text, ':') || !TakeNumber(text, t.second) || !TakeChar(text, ' '))
        return std::nullopt;
    if (hour12 < 1 || hour12 > 12 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    // Undoes the 12-hour form: 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes 13. The whole
    // remainder is compared, so trailing characters make the text invalid.
    if (text == "AM") t.hour = hour12 % 12;
    else if (text == "PM") t.hour = hour12 % 12 + 12;
    else return std::nullopt;
    return t;
}

// The getters cope with being called before Start and answer with the key's default; the setters
// use the key directly and need Start to have run.
int ZPSDKTime::CountMinutes() const { return mKeyCountMinutes ? mKeyCountMinutes->Val() : -1; }
void ZPSDKTime::SetCountMinutes(int value) { mKeyCountMinutes->SetVal(value); }
int ZPSDKTime::Count10Minutes() const { return mKeyCount10Minutes ? mKeyCount10Minutes->Val() : -1; }
void ZPSDKTime::SetCount10Minutes(int value) { mKeyCount10Minutes->SetVal(value); }
engine::DateTime ZPSDKTime::FirstTime() const { return mFirstTime; }

// Keeps the date in memory for the day count and in the store for the next run.
void ZPSDKTime::SetFirstTime(const engine::DateTime& date) {
    mFirstTime = date;
    mKeyFirstTime->SetVal(GeneralDateText(date));
}

int ZPSDKTime::CountDayKey() const { return mKeyCountDay ? mKeyCountDay->Val() : 0; }
void ZPSDKTime::SetCountDayKey(int value) { mKeyCountDay->SetVal(value); }

engine::DateTime ZPSDKTime::TodayUtc() {
    engine::DateTime now = engine::WallClock::UtcNow();
    return engine::DateTime{now.year, now.month, now.day};
}

void ZPSDKTime::Start() {
    mKeyCountMinutes = std::make_unique<Tansy::IntCfgKey>(kCountMinutesKey, -1);
    mKeyCount10Minutes = std::make_unique<Tansy::IntCfgKey>(kCount10MinutesKey, -1);
    mKeyCountDay = std::make_unique<Tansy::IntCfgKey>(kCountDayKey, 0);
    mKeyFirstTime = std::make_unique<Tansy::StringCfgKey>(kFirstTimeKey, "");
    engine::DateTime today = TodayUtc();
    // −1 is the stored default, so a negative count marks the very first start. The count is set
    // to 0 before sending, so the first events carry 0 rather than −1.
    if (CountMinutes() < 0) {
        SetFirstTime(today);
        SetCountMinutes(0);
        SendMinuteEvents();
    } else if (mKeyFirstTime->Val().empty()) {
        mFirstTime = today;
    } else if (auto stored = ParseGeneralDateText(mKeyFirstTime->Val())) {
        // Only the date is kept, since the day count works with whole days.
        mFirstTime = engine::DateTime{stored->year, stored->month, stored->day};
    } else {
        // A damaged entry must not stop the clock; counting from today only delays "minutes".
        ZPLog::LogW(TAG, "unreadable first start date \"" + mKeyFirstTime->Val() + "\", counting from today");
        mFirstTime = today;
    }
    // Worked out again only while it is not positive. Once a later day is seen, say 3, it stays 3
    // from then on.
    if (CountDayKey() <= 0) UpdateCountDay();
}

void ZPSDKTime::Update() {
    // The keys exist only after Start; until then no time is counted.
    if (!mKeyCountMinutes) return;
    countTime += engine::Time::deltaTime();
    if (countTime < MINUTES) return;
    countTime = 0;
    SetCountMinutes(CountMinutes() + 1);
    // Stands before the TIME_LIMIT test so that the ten-minute event goes on past 300 minutes. At
    // minute 10 the stored mark goes from −1 to 0.
    if (CountMinutes() % TEN_MINUTE_CUTDOWN == 0) {
        SetCount10Minutes(Count10Minutes() + 1);
        Analytics::SingularMgr::Instance().LogEvent(TEN_MINUTES_EVENT);
    }
    // Minute 299 is the last one reported; at 300 the method leaves here, after the count itself
    // has been stored.
    if (CountMinutes() >= TIME_LIMIT) return;
    SendMinuteEvents();
    if (CountDayKey() <= 0) UpdateCountDay();
}

void ZPSDKTime::SendMinuteEvents() {
    const EventValue minutes[] = {CountMinutes()};
    AnalyticsManager::TrackCustomEvent(THOUSAND_MINUTES_EVENT, minutes);
    // Counting starts at 0, so a last value of 49 makes 50 events.
    if (CountDayKey() <= 0 && CountMinutes() <= MAX_TIME) AnalyticsManager::TrackCustomEvent(MINUTES_EVENT, minutes);
}

void ZPSDKTime::UpdateCountDay() {
    engine::DateTime today = TodayUtc();
    // Subtracting day numbers takes care of month and year ends: 31 January to 2 February is 2. A
    // device clock set back gives a negative number, which the callers treat as still the install
    // day and work out again.
    std::int64_t days = engine::DaysFromCivil(today.year, today.month, today.day) -
                        engine::DaysFromCivil(mFirstTime.year, mFirstTime.month, mFirstTime.day);
    SetCountDayKey(static_cast<int>(days));
}

} // namespace Zephra::Bundles::Internal
