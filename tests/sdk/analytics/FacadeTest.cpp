#include "sdk/SdkTestSupport.h"

#include "engine/services/Facebook.h"
#include "engine/services/Firebase.h"
#include "engine/services/GameAnalytics.h"
#include "engine/services/Singular.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/FBMgr.h"
#include "sdk/analytics/FirebaseMgr.h"
#include "sdk/analytics/SDKBundle.h"
#include "sdk/core/SDKBundleSettings.h"

namespace {

using Zephra::Bundles::Internal::Analytics::AnalyticsManager;
using Zephra::Bundles::Internal::Analytics::FBMgr;
using Zephra::Bundles::Internal::Analytics::FirebaseMgr;
using Values = SDKBundle::EventValues;
using Properties = SDKBundle::EventProperties;

// GameAnalytics is already running in these cases, so a design event can be read back straight
// after the call that sent it.
class FacadeTest : public sdktest::SdkTest {
protected:
    // The base set-up goes first: it resets the global state and points the records at this case's
    // save folder, which would undo an earlier initialisation.
    void SetUp() override {
        SdkTest::SetUp();
        HandScene();
        engine::GameAnalytics::Initialize();
    }
    // Builds the log line expected for an event. `name` is the joined form, such as "E:A:B", not
    // the bare event name.
    std::string Sent(const std::string& name) const {
        return Zephra::Bundles::Internal::ZPLog::Format("ZephraAnalytics", "Sending event " + name + " to GameAnalytics");
    }
};

TEST_F(FacadeTest, ArrayEventsJoinTheValuesAndSkipNulls) {
    struct Case {
        const char* name;
        Values values;
        const char* sent;
    };
    // A null is dropped together with its colon, and an empty list leaves the bare name. The
    // value's type matters to the text: a hundred million is "1E+08" as a float but "100000000" as
    // a double, and 0.1f prints as "0.1" rather than the longer digits it has once widened.
    const std::vector<Case> cases{
        {"FloorUnlock", {"0012_007"}, "FloorUnlock:0012_007"},
        {"E", {"A", nullptr, "B"}, "E:A:B"},
        {"E", {}, "E"},
        {"Mixed", {7, 2.5, true, 0.1f}, "Mixed:7:2.5:True:0.1"},
        {"Negative", {-3L, false}, "Negative:-3:False"},
        {"Big", {1e20}, "Big:1E+20"},
        // Scientific from the 16th integer place unless every place is a significant digit.
        {"Wide", {1e15, -2.5e15, 999999999999999.0}, "Wide:1E+15:-2.5E+15:999999999999999"},
        {"Full", {1234567890123456.0, 12345678901234568.0}, "Full:1234567890123456:12345678901234568"},
        {"Small", {0.0001, 0.00012345, 1e-5, -1.5e-7}, "Small:0.0001:0.00012345:1E-05:-1.5E-07"},
        {"Floats", {1e8f, 12345678.0f, 1234567.0f, 1e8}, "Floats:1E+08:12345678:1234567:100000000"},
    };
    // All cases are sent before anything is read, so the comparison below also proves their order
    // and that no extra design event slipped in.
    for (const Case& c : cases) SDKBundle::TrackCustomEvent(c.name, c.values);
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.push_back(c.sent);
    EXPECT_EQ(Names("GameAnalytics", "design"), expected);
    for (const Case& c : cases) EXPECT_EQ(capture.Count(Sent(c.sent)), 1u) << c.sent;
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 0u);
}

TEST_F(FacadeTest, MoreThanFourValuesAreReportedAndStillSent) {
    // Four values are the most allowed without a report; checking this first ties the error below
    // to the fifth value.
    SDKBundle::TrackCustomEvent("Long", Values{1, 2, 3, 4});
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 0u);
    SDKBundle::TrackCustomEvent("Long", Values{1, 2, 3, 4, 5});
    // The text is matched with its leading space and the double space before the 4.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error,
                            " ZPSDKBundle/Event Error: More than  4 events count, please use other methods!"),
              1u);
    EXPECT_EQ(Names("GameAnalytics"), (std::vector<std::string>{"Long:1:2:3:4", "Long:1:2:3:4:5"}));
}

TEST_F(FacadeTest, MapEventsSendOneDesignEventPerEntryAndLogTheLast) {
    // Unlike in array events, a null here keeps its place: the entry "none" becomes "Shop:none:"
    // with an empty last part. Entries go out in the order written, not sorted by key.
    SDKBundle::TrackCustomEvent("Shop", Properties{{"item", "ball"}, {"count", 3}, {"none", nullptr}});
    SDKBundle::TrackCustomEvent("Empty", Properties{});
    // A null map differs from an empty one: "Bare" is sent as a plain name, while "Empty" has no
    // entries and so sends no event, though its log line is still written.
    AnalyticsManager::TrackCustomEvent("Bare", static_cast<const Properties*>(nullptr));
    EXPECT_EQ(Names("GameAnalytics"), (std::vector<std::string>{"Shop:item:ball", "Shop:count:3", "Shop:none:", "Bare"}));
    EXPECT_EQ(capture.Count(Sent("Shop:none:")), 1u);
    EXPECT_EQ(capture.Count(Sent("Shop:item:ball")), 0u);
    EXPECT_EQ(capture.Count(Sent("Empty")), 1u);
    EXPECT_EQ(capture.Count(Sent("Bare")), 1u);
}

TEST_F(FacadeTest, ProgressionEventsAreFollowedByTheirCustomEvent) {
    Properties fields{{"coins", 120}};
    // The null third step is skipped in the custom event's name, giving "Game_Started:3:stage".
    // The fields travel only with the progression record.
    SDKBundle::OnGameStarted(3, "stage", nullptr, &fields, true);
    SDKBundle::GameSuccess(3);
    SDKBundle::GameFailed(4, "x", "y");
    auto records = Records();
    // Three calls give two records each: progression at 0, 2 and 4, with its custom event right
    // behind at 1, 3 and 5.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0]["kind"], "progression");
    EXPECT_EQ(records[0]["status"], "Start");
    EXPECT_EQ(records[0]["progression01"], "3");
    EXPECT_EQ(records[0]["fields"], nlohmann::json({{"coins", 120}}));
    EXPECT_EQ(records[0]["mergeFields"], true);
    EXPECT_EQ(records[1]["name"], "Game_Started:3:stage");
    EXPECT_EQ(records[2]["status"], "Complete");
    // Without a fields pointer the key is absent, not present with a null or empty value.
    EXPECT_FALSE(records[2].contains("fields"));
    EXPECT_EQ(records[3]["name"], "Game_Success:3");
    EXPECT_EQ(records[4]["status"], "Fail");
    EXPECT_EQ(records[5]["name"], "Game_Failed:4:x:y");
}

TEST_F(FacadeTest, LevelAndProductionEventsCarryTheirNumbersInTheName) {
    SDKBundle::GameLevelEvent(2, 15);
    SDKBundle::GameProductionEvent(2, 4);
    EXPECT_EQ(Names("GameAnalytics"), (std::vector<std::string>{"level:2:15", "production:2:4"}));
}

TEST_F(FacadeTest, TheBuildNumberIsSetByHandOnlyWithoutTheAutomaticOne) {
    int before = 0;
    SDKBundle::OnBeforeGameAnalyticsInitialize.Subscribe([&] { ++before; });
    // The shipped settings leave the automatic number on, so both calls do nothing: no build is
    // set and the subscriber is not run.
    SDKBundle::SetGABuildNumber("77");
    SDKBundle::BeforeGameAnalyticsInitialize();
    EXPECT_EQ(engine::GameAnalytics::Build(), "");
    EXPECT_EQ(before, 0);

    SetSetting("enableAutoBuildNumber", false);
    // The reset makes the changed asset count and also drops the subscriber above. Hence the
    // second Subscribe, and a final count of 1; a surviving first handler would make it 2.
    SDKBundle::ResetState();
    SDKBundle::OnBeforeGameAnalyticsInitialize.Subscribe([&] { ++before; });
    SDKBundle::SetGABuildNumber("78");
    SDKBundle::BeforeGameAnalyticsInitialize();
    EXPECT_EQ(engine::GameAnalytics::Build(), "78");
    EXPECT_EQ(capture.Count(" ZPSDKBundle/ZPSDKBundle: SetGABuildNumber: 78"), 1u);
    EXPECT_EQ(before, 1);
}

TEST_F(FacadeTest, TheSettingsGettersReadTheAssetAndAdReviewIsAlwaysOff) {
    SetSetting("androidRewardAdUnitID", "reward-unit");
    SetSetting("enableMaxAdReview", true);
    SetSetting("enableDevMode", true);
    // Settings already read are kept in memory, so a change to the asset shows only after a reset.
    SDKBundle::ResetState();
    EXPECT_EQ(SDKBundle::GetRewardUnitID(), "reward-unit");
    EXPECT_TRUE(SDKBundle::IsEnableDevMode());
    // Off even though the asset has just switched it on.
    EXPECT_FALSE(SDKBundle::IsEnableAdReview());
    EXPECT_EQ(SDKBundle::GetInterIntervalTime(), 10);
    EXPECT_EQ(std::string(SDKBundle::Version), "1.8.0.4");
    // A missing asset leaves the defaults, quietly (the bootstrap reports it).
    std::filesystem::remove(dir / "assets/SDKBundle/Settings.json");
    // Dev mode was true a moment ago; after this reset it reads false, which shows the values fell
    // back to the defaults.
    SDKBundle::ResetState();
    EXPECT_FALSE(SDKBundle::IsEnableDevMode());
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 0u);
}

TEST_F(FacadeTest, TheLevelTotalGoesToSingularWhichKeepsItUntilStarted) {
    SDKBundle::LevelTotalEvent();
    SDKBundle::TrackSingularCustomEvent("purchase", Properties{{"sku", "gems"}});
    // No Singular object exists yet, so both events are held; they leave in call order once the
    // SDK starts.
    EXPECT_TRUE(Names("Singular").empty());
    HandScene().CreateObject("SingularSDKObject").AddComponent<engine::SingularSDK>();
    engine::SingularSDK::InitializeSingularSDK();
    EXPECT_EQ(Names("Singular", "event"), (std::vector<std::string>{"level_Total_Count", "purchase"}));
    EXPECT_EQ(Records().back()["parameters"], nlohmann::json({{"sku", "gems"}}));
}

// Firebase is left unanswered in the set-up, so each case decides when, and with what status, the
// dependency check comes back.
class FirebaseQueueTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        HandScene();
    }
    FirebaseMgr& Firebase() { return FirebaseMgr::Instance(); }
};

TEST_F(FirebaseQueueTest, EventsBeforeReadinessArriveGroupedByKindEachInOrder) {
    engine::ServiceParameters params{{"score", std::int64_t{9}}, {"mode", std::string("fast")}};
    Firebase().TrackEvent("first", nullptr);
    Properties map{{"a", 1}, {"b", "two"}};
    Firebase().TrackEvent("withMap", &map);
    Firebase().Log_Event_2("withParams", &params);
    // With no parameter name this counts as a bare name, as does the null parameter set below, so
    // both join "first" in the plain queue.
    Firebase().Log_Event("second", std::nullopt, {});
    Firebase().Log_Event("pair", std::string("p"), 5);
    Firebase().Log_Event_2("emptyParams", nullptr);
    EXPECT_EQ(Firebase().storedEvent(), (std::vector<std::string>{"first", "second", "emptyParams"}));
    // An event with a map is one queue entry however many pairs it holds; the two here are
    // "withMap" and "pair".
    EXPECT_EQ(Firebase().storedComplexEvent().size(), 2u);
    EXPECT_EQ(Firebase().storedParameterEvent().size(), 1u);
    EXPECT_TRUE(Names("Firebase").empty());

    // The answer is handed over directly, without Init() or a worker, so the flush has finished
    // when the call returns.
    Firebase().OnDependencyAnswer(engine::DependencyStatus::Available);
    EXPECT_TRUE(Firebase().isInit());
    EXPECT_TRUE(engine::Firebase::HasDefaultApp());
    EXPECT_EQ(capture.Count(" ZPSDKBundle/[Firebase]: Initializing Firebase"), 1u);
    // Plain names leave first, then maps and pairs, then parameter sets, so the order across kinds
    // is lost. The seven events are 3 names, 2 from the two-entry map, 1 pair and 1 parameter set.
    EXPECT_EQ(Names("Firebase"),
              (std::vector<std::string>{"first", "second", "emptyParams", "withMap", "withMap", "pair", "withParams"}));
    auto records = Records();
    // Map and pair values arrive as text, 1 as "1" and 5 as "5", while a parameter set keeps its
    // types: the score stays the number 9.
    EXPECT_EQ(records[3]["parameters"], nlohmann::json({{"a", "1"}}));
    EXPECT_EQ(records[4]["parameters"], nlohmann::json({{"b", "two"}}));
    EXPECT_EQ(records[5]["parameters"], nlohmann::json({{"p", "5"}}));
    EXPECT_EQ(records[6]["parameters"], nlohmann::json({{"score", 9}, {"mode", "fast"}}));
    EXPECT_TRUE(Firebase().storedEvent().empty());
    EXPECT_TRUE(Firebase().storedComplexEvent().empty());
    EXPECT_TRUE(Firebase().storedParameterEvent().empty());

    // Ready: sent at once, the same forms.
    Firebase().TrackEvent("later", nullptr);
    Firebase().Log_Event_2("laterParams", &params);
    EXPECT_EQ(Names("Firebase").back(), "laterParams");
}

TEST_F(FirebaseQueueTest, AFailedCheckLogsItsStatusAndKeepsQueueing) {
    Firebase().TrackEvent("kept", nullptr);
    Firebase().OnDependencyAnswer(engine::DependencyStatus::UnavailableUpdateRequired);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error,
                            "Could not resolve all Firebase dependencies: UnavailableUpdateRequired"),
              1u);
    EXPECT_FALSE(Firebase().isInit());
    // An event sent after the failure joins the same queue behind the older one, ready for a later
    // successful check.
    Firebase().TrackEvent("also kept", nullptr);
    EXPECT_EQ(Firebase().storedEvent(), (std::vector<std::string>{"kept", "also kept"}));
    EXPECT_TRUE(Names("Firebase").empty());
}

TEST_F(FirebaseQueueTest, TheCheckAnswersOnAWorkerWithTheConfiguredStatus) {
    engine::FirebaseStandIn config;
    config.answerMilliseconds = 0;
    // The first round fails and keeps its event; the second adds another and succeeds, so both
    // leave together. This also shows that Init() can be called again after a failed check.
    for (auto status : {engine::DependencyStatus::UnavailableMissing, engine::DependencyStatus::Available}) {
        config.dependencyStatus = status;
        engine::Firebase::Configure(config);
        Firebase().TrackEvent("queued", nullptr);
        Firebase().Init();
        // The answer comes from another thread; without this wait the next round or the checks
        // below could run before it.
        engine::Firebase::WaitForAnswers();
    }
    EXPECT_EQ(capture.Count("Could not resolve all Firebase dependencies: UnavailableMissing"), 1u);
    EXPECT_TRUE(Firebase().isInit());
    EXPECT_EQ(Names("Firebase"), (std::vector<std::string>{"queued", "queued"}));
}

TEST_F(FirebaseQueueTest, ShutdownDropsAnAnswerStillOnItsWay) {
    engine::FirebaseStandIn config;
    // Long enough that the answer cannot arrive by itself during the case.
    config.answerMilliseconds = 60'000;
    engine::Firebase::Configure(config);
    Firebase().TrackEvent("waiting", nullptr);
    Firebase().Init();
    engine::Firebase::Shutdown();  // returns at once: the worker wakes and leaves
    EXPECT_FALSE(Firebase().isInit());
    EXPECT_EQ(Firebase().storedEvent(), (std::vector<std::string>{"waiting"}));
}

class FacebookQueueTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        HandScene();
    }
    FBMgr& Facebook() { return FBMgr::Instance(); }
};

TEST_F(FacebookQueueTest, EventsWaitForTheSdkAndLeaveNamesFirst) {
    Properties map{{"level", 3}};
    SDKBundle::TrackFaceBookCustomEvent("withMap", map);
    SDKBundle::TrackFaceBookCustomEvent("pair", std::string("p"), "v");
    // Neither a name nor a value makes this a bare event, which is why it overtakes the two sent
    // before it.
    SDKBundle::TrackFaceBookCustomEvent("bare", std::nullopt, nullptr);
    Facebook().Init();
    EXPECT_FALSE(Facebook().isInit);
    Frame();  // the SDK answers in the next frame
    EXPECT_TRUE(Facebook().isInit);
    EXPECT_EQ(Names("Facebook"), (std::vector<std::string>{"bare", "withMap", "pair"}));
    // Facebook keeps the number 3 as a number, where Firebase's maps turn values into text.
    EXPECT_EQ(Records()[1]["parameters"], nlohmann::json({{"level", 3}}));
    EXPECT_FALSE(engine::Facebook::AutoLogAppEventsEnabled());
    EXPECT_EQ(engine::Facebook::ActivationCount(), 1);
    EXPECT_EQ(capture.Count(" ZPSDKBundle/[Facebook]: Initializing Facebook"), 1u);
    // An empty map still sends the event's name here, unlike the GameAnalytics map events.
    SDKBundle::TrackFaceBookCustomEvent("after", Properties{});
    EXPECT_EQ(Names("Facebook").back(), "after");
}

TEST_F(FacebookQueueTest, AFailedInitialisationIsReportedAndEventsKeepWaiting) {
    engine::FacebookStandIn config;
    config.initialises = false;
    engine::Facebook::Configure(config);
    Facebook().Init();
    Frame();
    // The flag says that the SDK's callback has run, not that it succeeded; events sent now are
    // still queued, as the checks below show.
    EXPECT_TRUE(Facebook().isInit);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, " ZPSDKBundle/[Facebook]: Failed to initialize the Facebook SDK"), 1u);
    SDKBundle::TrackFaceBookCustomEvent("kept", Properties{});
    EXPECT_EQ(Facebook().storedComplexEvent.size(), 1u);
    EXPECT_TRUE(Names("Facebook").empty());
    // Back from the background the SDK is asked again, since its callback has run.
    AnalyticsManager::OnApplicationResume();
    Frame();
    // The count covers the whole case: one failure from Init() and one from the resume.
    EXPECT_EQ(capture.Count(" ZPSDKBundle/[Facebook]: Failed to initialize the Facebook SDK"), 2u);
}

TEST_F(FacebookQueueTest, TheSdkCoveringTheGameStopsGameTime) {
    Facebook().Init();
    // No frame is stepped in between: the time scale changes within the call itself, to 0 when the
    // game is hidden and back to 1 when it is shown.
    engine::Facebook::SimulateGameShown(false);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    engine::Facebook::SimulateGameShown(true);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

} // namespace
