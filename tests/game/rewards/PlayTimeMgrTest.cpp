#include "framework/events/CurrencyEvents.h"
#include "game/rewards/PlayTimeMgr.h"
#include "game/rewards/RewardsFixture.h"

namespace {

class PlayTimeMgrTest : public RewardsFixture {
protected:
    // One launcher tick of the manager after a frame of `dt` seconds.
    void Tick(double dt) {
        engine::Time::BeginFrame(dt);
        PlayTimeMgr::Instance()->LogicUpdate();
    }
};

TEST_F(PlayTimeMgrTest, TheFirstRunIsFirstPlayAndLaterRunsCountDaysFromIt) {
    PlayTimeMgr* first = PlayTimeMgr::Create();
    EXPECT_TRUE(PlayTimeMgr::IsEnabled);
    EXPECT_TRUE(first->IsFirstPlay());
    EXPECT_EQ(first->mPlayDays(), 0);
    EXPECT_EQ(capture.Count("mIsFirstPlay True"), 1u);
    const std::int64_t start = first->mPlayStartTime();
    EXPECT_EQ(start, engine::SecondsSince0001({2026, 12, 20, 10, 0, 0}));
    EXPECT_EQ(store->GetString("Global_PlayStartTime"), std::to_string(start));

    engine::WallClock::Advance(2 * 86400 + 86399);  // two days and 23:59:59 later
    Restart();
    PlayTimeMgr* later = PlayTimeMgr::Create();
    EXPECT_FALSE(later->IsFirstPlay());
    EXPECT_EQ(capture.Count("mIsFirstPlay False"), 1u);
    EXPECT_EQ(later->mPlayStartTime(), start);
    EXPECT_EQ(later->mPlayDays(), 2);
}

// Play time only grows from 0: a negative or non-number total is a damaged save entry.
TEST_F(PlayTimeMgrTest, APlayTimeNoPlayCanProduceIsReadAsZero) {
    for (const char* stored : {"-5", "NaN", "Infinity"}) {
        store->SetString("Global_PlaySecs", stored);
        capture.Clear();
        Restart();
        PlayTimeMgr* mgr = PlayTimeMgr::Create();
        EXPECT_EQ(mgr->mPlaySecs(), 0) << stored;
        EXPECT_EQ(capture.CountContaining("The save entry \"Global_PlaySecs\" holds "), 1u) << stored;
    }
    store->SetString("Global_PlaySecs", "30");
    capture.Clear();
    Restart();
    EXPECT_EQ(PlayTimeMgr::Create()->mPlaySecs(), 30);
    EXPECT_EQ(capture.CountContaining("Global_PlaySecs"), 0u);
}

TEST_F(PlayTimeMgrTest, TheTotalStepsByTenOnlyAfterMoreThanTenSeconds) {
    PlayTimeMgr* mgr = PlayTimeMgr::Create();
    std::vector<std::pair<double, double>> seen;  // (new total, change) of each broadcast
    Tansy::EventManager::AddListener<LGPlayTimeChange>(
        this, [&](const LGPlayTimeChange& e) { seen.emplace_back(e.mNewVal, e.mChangeVal); });

    for (int i = 0; i < 10; ++i) Tick(1.0);  // exactly 10 s: not more than 10
    EXPECT_EQ(mgr->mPlaySecs(), 0);
    Tick(0.5);
    EXPECT_EQ(mgr->mPlaySecs(), 10);
    EXPECT_EQ(capture.Count("Notify LGPlayTimeChange 10"), 1u);

    // A long frame takes one step only; the rest is taken on the next frames.
    Tick(35);
    EXPECT_EQ(mgr->mPlaySecs(), 20);
    Tick(0);
    Tick(0);
    EXPECT_EQ(mgr->mPlaySecs(), 40);
    Tick(0);
    EXPECT_EQ(mgr->mPlaySecs(), 40);  // 5.5 s left over
    EXPECT_EQ(mgr->mPlayMinutes(), 0);
    Tick(5);
    Tick(10);
    EXPECT_EQ(mgr->mPlaySecs(), 60);
    EXPECT_EQ(mgr->mPlayMinutes(), 1);

    EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}, {60, 10}}));
    Restart();
    EXPECT_EQ(PlayTimeMgr::Create()->mPlaySecs(), 60);  // the remainder below 10 s is not kept
}

// The broadcast's log line carries the new total as the game prints a number: whole seconds as
// digits, whatever a damaged or very long total holds in the general form.
TEST_F(PlayTimeMgrTest, TheBroadcastLineNamesTheNewTotal) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "Notify LGPlayTimeChange 10"},
        {"999999999990", "Notify LGPlayTimeChange 1000000000000"},
        {"12.5", "Notify LGPlayTimeChange 22.5"},
        {"1e15", "Notify LGPlayTimeChange 1.00000000000001E+15"},
        {"1e300", "Notify LGPlayTimeChange 1E+300"},
    };
    for (const auto& [stored, line] : cases) {
        store->SetString("Global_PlaySecs", stored);
        Restart();
        PlayTimeMgr::Create();
        capture.Clear();
        Tick(10.5);
        EXPECT_EQ(capture.Count(line), 1u) << stored;
    }
}

TEST_F(PlayTimeMgrTest, RewardsAreHeldBackOnlyInTheFirstThreeMinutesOfTheFirstRun) {
    DataMgr* data = DataMgr::Instance();
    EXPECT_FALSE(data->IsIgnoreRewardAD());  // no play-time manager yet
    PlayTimeMgr::Create();
    EXPECT_TRUE(data->IsIgnoreRewardAD());
    engine::Time::BeginFrame(179.9);
    EXPECT_TRUE(data->IsIgnoreRewardAD());
    engine::Time::BeginFrame(0.1);
    EXPECT_FALSE(data->IsIgnoreRewardAD());

    Restart();
    PlayTimeMgr::Create();
    EXPECT_FALSE(DataMgr::Instance()->IsIgnoreRewardAD());  // a later run, from its first second
}

} // namespace
