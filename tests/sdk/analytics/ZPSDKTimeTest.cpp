/*
 * Runs the play-time clock on simulated frames and a set date, then checks the events that reach
 * GameAnalytics and Singular and the values left in the store. A test may first write the values
 * of an earlier start, and must do so before StartOn, which creates the clock and runs its first
 * frame. PlayMinutes then feeds game time, which moves the wall clock too, so a test can cross
 * midnight. Two event series are told apart: one limited to the install day and to minutes below
 * 50, the other running up to minute 299.
 */
#include "sdk/SdkTestSupport.h"

#include "engine/services/GameAnalytics.h"
#include "engine/services/Singular.h"
#include "sdk/analytics/ZPSDKTime.h"

namespace {

using Zephra::Bundles::Internal::ZPSDKTime;

class ZPSDKTimeTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        HandScene().CreateObject("SingularSDKObject").AddComponent<engine::SingularSDK>();
        engine::SingularSDK::InitializeSingularSDK();
        engine::GameAnalytics::Initialize();
    }
    // Starts the clock (its first frame runs) on a given UTC day.
    ZPSDKTime& StartOn(engine::DateTime day) {
        engine::WallClock::SetTestClock(day);
        ZPSDKTime* clock = ZPSDKTime::Instance();
        // A frame of no length starts the clock without adding play time, so the minutes that
        // follow count from exactly 0.
        Frame(0);
        return *clock;
    }
    void PlayMinutes(int minutes) {
        for (int i = 0; i < minutes * 60; ++i) Frame(1.0);
    }
    // A clock of an earlier start, as the save file keeps it.
    void Stored(int minutes, int tens, const std::string& firstTime, int days) {
        store->SetInt(ZPSDKTime::kCountMinutesKey, minutes);
        store->SetInt(ZPSDKTime::kCount10MinutesKey, tens);
        store->SetString(ZPSDKTime::kFirstTimeKey, firstTime);
        store->SetInt(ZPSDKTime::kCountDayKey, days);
    }
    std::vector<std::string> Design() const { return Names("GameAnalytics", "design"); }
    std::vector<std::string> SingularEvents() const { return Names("Singular", "event"); }
};

TEST_F(ZPSDKTimeTest, TheFirstStartReportsMinuteZeroAndStoresTheInstallDay) {
    ZPSDKTime& clock = StartOn({2026, 12, 20, 23, 30, 0});
    EXPECT_EQ(Design(), (std::vector<std::string>{"minutes_thousand:0", "minutes:0"}));
    // The default of −9 tells a missing key from a stored 0 or −1.
    EXPECT_EQ(store->GetInt(ZPSDKTime::kCountMinutesKey, -9), 0);
    EXPECT_EQ(store->GetString(ZPSDKTime::kFirstTimeKey), "12/20/2026 12:00:00 AM");
    EXPECT_EQ(store->GetInt(ZPSDKTime::kCountDayKey, -9), 0);
    EXPECT_FALSE(store->HasKey(ZPSDKTime::kCount10MinutesKey));
    EXPECT_EQ(clock.Count10Minutes(), -1);
}

TEST_F(ZPSDKTimeTest, EveryMinuteIsReportedAndTheTenthGoesToSingularToo) {
    ZPSDKTime& clock = StartOn({2026, 12, 20, 10, 0, 0});
    PlayMinutes(9);
    EXPECT_TRUE(SingularEvents().empty());
    PlayMinutes(1);
    auto design = Design();
    // Minutes 0 to 10 are eleven reports of two events each, so indexes 20 and 21 belong to minute
    // 10.
    ASSERT_EQ(design.size(), 22u);
    EXPECT_EQ(design[20], "minutes_thousand:10");
    EXPECT_EQ(design[21], "minutes:10");
    EXPECT_EQ(SingularEvents(), (std::vector<std::string>{"minutes_10"}));
    EXPECT_EQ(clock.CountMinutes(), 10);
    EXPECT_EQ(clock.Count10Minutes(), 0);  // counted on from −1
    EXPECT_EQ(store->GetInt(ZPSDKTime::kCount10MinutesKey, -9), 0);
    // Singular gets the mark first, then GameAnalytics the minute.
    auto records = Records();
    EXPECT_EQ(records[records.size() - 3]["name"], "minutes_10");
}

TEST_F(ZPSDKTimeTest, AMinuteIsSixtySecondsOfGameTimeAndTheOvershootIsDropped) {
    StartOn({2026, 12, 20, 10, 0, 0});
    for (int i = 0; i < 39; ++i) Frame(1.5);  // 58.5 s
    EXPECT_EQ(Design().size(), 2u);
    Frame(1.5);  // 60 s: minute 1, the count starts again from 0
    EXPECT_EQ(Design().size(), 4u);
    // With game time stopped, 100 frames of 1.5 s would be 150 s of real time, two minutes that
    // must not be counted.
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 100; ++i) Frame(1.5);
    EXPECT_EQ(Design().size(), 4u);
}

TEST_F(ZPSDKTimeTest, MinutesStopBelowFiftyAndTheThousandSeriesAtThreeHundred) {
    Stored(48, 3, "12/20/2026 12:00:00 AM", 0);
    StartOn({2026, 12, 20, 18, 0, 0});
    PlayMinutes(2);
    EXPECT_EQ(Design(), (std::vector<std::string>{"minutes_thousand:49", "minutes:49", "minutes_thousand:50"}));
    EXPECT_EQ(store->GetInt(ZPSDKTime::kCount10MinutesKey), 4);

    capture.Clear();
    std::filesystem::remove(SaveDir() / "analytics.jsonl");
    scene.reset();  // a later run of the game
    Tansy::CfgPublicData::Reset();
    HandScene().CreateObject("SingularSDKObject").AddComponent<engine::SingularSDK>();
    // Minute 299 is the last for the thousand series. The ten-minute mark goes on past it under an
    // unchanged name, so 300 and 310 both send the same event.
    Stored(298, 28, "12/18/2026 12:00:00 AM", 2);
    StartOn({2026, 12, 20, 18, 0, 0});
    PlayMinutes(12);
    EXPECT_EQ(Design(), (std::vector<std::string>{"minutes_thousand:299"}));
    EXPECT_EQ(SingularEvents(), (std::vector<std::string>{"minutes_10", "minutes_10"}));  // 300 and 310
    EXPECT_EQ(store->GetInt(ZPSDKTime::kCountMinutesKey), 310);
}

TEST_F(ZPSDKTimeTest, LaterDaysCountTheDaysOnceAndSendNoMinutesEvents) {
    Stored(20, 1, "12/20/2026 12:00:00 AM", 0);
    ZPSDKTime& clock = StartOn({2026, 12, 23, 1, 0, 0});
    EXPECT_EQ(clock.CountDayKey(), 3);
    EXPECT_TRUE(Design().empty());
    PlayMinutes(1);
    // Minute 21 is below 50, but the install day is over, so only the thousand series gets it.
    EXPECT_EQ(Design(), (std::vector<std::string>{"minutes_thousand:21"}));
    EXPECT_EQ(clock.FirstTime(), (engine::DateTime{2026, 12, 20}));
}

TEST_F(ZPSDKTimeTest, PlayingPastMidnightUtcEndsTheInstallDay) {
    ZPSDKTime& clock = StartOn({2026, 12, 20, 23, 58, 30});
    PlayMinutes(1);  // 23:59:30
    PlayMinutes(1);  // 00:00:30 of the next day
    // Minute 2 ends after midnight and is still sent to both series, though the day count is 1 by
    // now; minute 3 is the first to go to the thousand series alone.
    EXPECT_EQ(clock.CountDayKey(), 1);
    PlayMinutes(1);
    EXPECT_EQ(Design(), (std::vector<std::string>{"minutes_thousand:0", "minutes:0", "minutes_thousand:1", "minutes:1",
                                                  "minutes_thousand:2", "minutes:2", "minutes_thousand:3"}));
}

TEST_F(ZPSDKTimeTest, TheInstallDayIsTheUtcDateNotTheLocalOne) {
    // 01:00 local at UTC+2 is still the day before in UTC.
    engine::WallClock::SetTestClock({2026, 12, 21, 1, 0, 0}, 2 * 3600);
    // StartOn sets the clock without an offset, so its steps are repeated here.
    ZPSDKTime::Instance();
    Frame(0);
    EXPECT_EQ(store->GetString(ZPSDKTime::kFirstTimeKey), "12/20/2026 12:00:00 AM");
}

TEST_F(ZPSDKTimeTest, ADamagedOrMissingFirstDateCountsFromToday) {
    Stored(5, -1, "yesterday-ish", 0);
    ZPSDKTime& clock = StartOn({2026, 12, 20, 10, 0, 0});
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning,
                            " ZPSDKBundle/[ZPSDKTime]: unreadable first start date \"yesterday-ish\", counting from today"),
              1u);
    EXPECT_EQ(clock.FirstTime(), (engine::DateTime{2026, 12, 20}));
    EXPECT_EQ(clock.CountDayKey(), 0);
}

TEST(GeneralDateTextTest, WritesAndReadsTheEnUsGeneralForm) {
    struct Case {
        engine::DateTime time;
        const char* text;
    };
    // Midnight and noon are both written as 12, month, day and hour have no leading zero, and the
    // year is padded to four digits, so 987 becomes 0987.
    for (const Case& c : {Case{{2026, 12, 20, 0, 0, 0}, "12/20/2026 12:00:00 AM"},
                          Case{{2024, 1, 5, 12, 0, 9}, "1/5/2024 12:00:09 PM"},
                          Case{{2024, 2, 29, 13, 7, 0}, "2/29/2024 1:07:00 PM"},
                          Case{{1999, 7, 4, 11, 59, 59}, "7/4/1999 11:59:59 AM"},
                          Case{{987, 3, 1, 23, 0, 0}, "3/1/0987 11:00:00 PM"}}) {
        EXPECT_EQ(ZPSDKTime::GeneralDateText(c.time), c.text);
        EXPECT_EQ(ZPSDKTime::ParseGeneralDateText(c.text), c.time) << c.text;
    }
    // A date without a time reads as midnight.
    EXPECT_EQ(ZPSDKTime::ParseGeneralDateText("3/9/2025"), (engine::DateTime{2025, 3, 9}));
    // The whole text must fit: 2024 is a leap year yet has no 30 February, hour 13 does not exist
    // next to PM, and a time needs its AM or PM.
    for (const char* bad : {"", "2/30/2024 1:00:00 AM", "13/1/2024", "1/1/2024 13:00:00 PM", "1/1/2024 1:00:00",
                            "2024-01-01", "1/1/2024 1:00:00 AM extra"})
        EXPECT_FALSE(ZPSDKTime::ParseGeneralDateText(bad).has_value()) << bad;
}

} // namespace
