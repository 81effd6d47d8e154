#pragma once

#include "engine/core/WallClock.h"
#include "sdk/tools/SingletonBehaviour.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Tansy {
class IntCfgKey;
class StringCfgKey;
} // namespace Tansy

namespace Zephra::Bundles::Internal {

// The bundle's own play clock: counts whole minutes played (game time, stopping with the time
// scale) and reports them. "minutes_thousand:N" goes to GameAnalytics for each minute up to
// 299, first start included; "minutes:N" for the first 50 minutes played on the install day
// (UTC); the Singular event "minutes_10" for every tenth minute, without limit.
//
// The counts live in the preferences store, written at every change.
class ZPSDKTime : public SingletonBehaviour<ZPSDKTime> {
public:
    static constexpr const char* TAG = "[ZPSDKTime]";
    static constexpr float MINUTES = 60;            // seconds of play per minute
    static constexpr int TEN_MINUTE_CUTDOWN = 10;
    static constexpr int TIME_LIMIT = 300;          // no minute events from this count on
    static constexpr int MAX_TIME = 49;             // last minute with a "minutes" event
    static constexpr const char* MINUTES_EVENT = "minutes";
    static constexpr const char* TEN_MINUTES_EVENT = "minutes_10";
    static constexpr const char* THOUSAND_MINUTES_EVENT = "minutes_thousand";

    static constexpr const char* kCountMinutesKey = "ZPSDK_COUNT_MINUTE_KEY";
    static constexpr const char* kCount10MinutesKey = "COUNT_TEN_MINUTE_KEY";
    static constexpr const char* kFirstTimeKey = "ZPSDK_FIRST_TIME_KEY";
    static constexpr const char* kCountDayKey = "ZPSDK_COUNT_DAY_KEY";

    ZPSDKTime();
    ~ZPSDKTime() override;

    // Whole minutes played; −1 before the first start.
    int CountMinutes() const;
    void SetCountMinutes(int value);
    // Ten-minute marks reached; starts from −1, so the first mark makes it 0.
    int Count10Minutes() const;
    void SetCount10Minutes(int value);
    // The UTC date of the first start (midnight).
    engine::DateTime FirstTime() const;
    void SetFirstTime(const engine::DateTime& date);
    // Days from the first start to the day this was last worked out; 0 on the install day.
    int CountDayKey() const;
    void SetCountDayKey(int value);

    // Seconds of play towards the next minute; not stored.
    float countTime = 0;

    // "12/20/2026 12:00:00 AM": the general date-and-time text of the "en-US" culture.
    static std::string GeneralDateText(const engine::DateTime& time);
    // Reads that text back (the time part may be left out); nothing when it is not of that form.
    static std::optional<engine::DateTime> ParseGeneralDateText(std::string_view text);

protected:
    void Start() override;
    void Update() override;

private:
    void SendMinuteEvents();
    void UpdateCountDay();
    static engine::DateTime TodayUtc();

    std::unique_ptr<Tansy::IntCfgKey> mKeyCountMinutes;
    std::unique_ptr<Tansy::IntCfgKey> mKeyCount10Minutes;
    std::unique_ptr<Tansy::StringCfgKey> mKeyFirstTime;
    std::unique_ptr<Tansy::IntCfgKey> mKeyCountDay;
    engine::DateTime mFirstTime;
};

} // namespace Zephra::Bundles::Internal
