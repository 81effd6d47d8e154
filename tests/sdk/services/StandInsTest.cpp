/*
 * Checks the simulated analytics, consent, tracking and login services that the SDK talks to on a
 * desktop. Analytics calls become JSON lines in a record file in the save folder, and the tests
 * read them back as text or parsed records. Delayed answers go through ServiceCallbacks and arrive
 * when a frame runs, while the Firebase dependency check answers from another thread.
 * GameAnalytics and Singular hold events until they are initialised; Facebook drops them. The wall
 * clock is fixed, so the recorded times can be compared exactly.
 */
#include "sdk/SdkTestSupport.h"

#include "engine/services/AnalyticsRecord.h"
#include "engine/services/ConsentPlatform.h"
#include "engine/services/Facebook.h"
#include "engine/services/Firebase.h"
#include "engine/services/GameAnalytics.h"
#include "engine/services/ServiceCallbacks.h"
#include "engine/services/Singular.h"
#include "engine/services/StandInSettings.h"
#include "engine/services/TrackingAuthorization.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Opens a scene for each test, because delayed answers live and die with one.
class StandInsTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        HandScene();
    }
};

// Lines are compared as text, so the order of the keys matters as well as their values.
TEST_F(StandInsTest, RecordLinesHaveTheirFieldsInOrder) {
    engine::GameAnalytics::Initialize();
    engine::GameAnalytics::NewDesignEvent("FloorUnlock:0001_001");
    // Covers the three kinds of value seen here: a number, a text and an empty one, which is
    // written as null.
    engine::ServiceParameters fields{{"coins", 1.5}, {"tag", std::string("x")}, {"none", std::monostate{}}};
    // The empty third level is left out of the line, while mergeFields is written even when false.
    engine::GameAnalytics::NewProgressionEvent(engine::GAProgressionStatus::Complete, "4", "b", "", &fields, false);
    // Firebase records at once; no initialisation comes before it.
    engine::Firebase::LogEvent("open", "source", "icon");
    EXPECT_EQ(RecordLines(),
              (std::vector<std::string>{
                  R"({"time":"2026-12-20T10:00:00","service":"GameAnalytics","kind":"design","name":"FloorUnlock:0001_001"})",
                  R"({"time":"2026-12-20T10:00:00","service":"GameAnalytics","kind":"progression","status":"Complete","progression01":"4","progression02":"b","fields":{"coins":1.5,"tag":"x","none":null},"mergeFields":false})",
                  R"({"time":"2026-12-20T10:00:00","service":"Firebase","kind":"event","name":"open","parameters":{"source":"icon"}})"}));
}

// A design event's line, name by name: plain names as they are, and every name JSON must escape
// or that is not valid UTF-8 written as a JSON writer writes it.
TEST_F(StandInsTest, DesignLinesEscapeTheirNames) {
    // Pairs each raw name with the text expected between the quotes. Control characters below 0x20
    // are escaped, but 0x7f, the slash and valid UTF-8 pass unchanged, and an invalid byte becomes
    // the replacement character EF BF BD.
    const struct {
        // A std::string, not a C string, because one name holds a zero byte and needs its length
        // of 7 given. The literals that end in a hex escape are split, or the "b" of "byte" would
        // be read as another hex digit.
        std::string name;
        std::string written;
    } cases[] = {
        {"ZPSDK_1000_minutes:12", "ZPSDK_1000_minutes:12"},
        {"", ""},
        {"say \"hi\"", R"(say \"hi\")"},
        {"back\\slash/", R"(back\\slash/)"},
        {"tab\tline\nend\r\b\f", R"(tab\tline\nend\r\b\f)"},
        {std::string("nul\0x\x1f\x7f", 7), "nul\\u0000x\\u001f\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"bad\xff" "byte", "bad\xef\xbf\xbd" "byte"},
    };
    engine::GameAnalytics::Initialize();
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        engine::GameAnalytics::NewDesignEvent(c.name);
        // The expected line is put together by hand, so the escaping is not checked against a JSON
        // library's own output.
        expected.push_back(R"({"time":"2026-12-20T10:00:00","service":"GameAnalytics","kind":"design","name":")" +
                           c.written + "\"}");
    }
    EXPECT_EQ(RecordLines(), expected);
}

// An empty save path counts as recording switched off, not as a failure, so no error is logged.
TEST_F(StandInsTest, WithoutASaveFolderNothingIsWritten) {
    engine::Application::SetPersistentDataPath("");
    engine::GameAnalytics::Initialize();
    engine::GameAnalytics::NewDesignEvent("lost");
    EXPECT_TRUE(engine::AnalyticsRecord::Path().empty());
    EXPECT_TRUE(RecordLines().empty());
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 0u);
}

TEST_F(StandInsTest, AnUnwritableRecordIsReportedOnce) {
    // The parent folder has not been created, so the record cannot be opened. Two events then give
    // a single report, which keeps a bad path from flooding the log.
    engine::Application::SetPersistentDataPath((dir / "missing/folder").string());
    engine::Firebase::LogEvent("a");
    engine::Firebase::LogEvent("b");
    EXPECT_EQ(capture.CountContaining("cannot write the analytics record to "), 1u);
}

// Each event is a line of its own, also after an earlier run's last line was cut off, and a
// disk that takes nothing is reported once with its cause.
TEST_F(StandInsTest, EveryEventIsOneWholeLine) {
    // The test writes the record itself before the first event, so the folder has to exist
    // already.
    std::filesystem::create_directories(SaveDir());
    // Leaves one whole line and one without its closing newline. The temporary stream closes at
    // the end of the statement, so the text is on disk before the recorder opens the file.
    std::ofstream(engine::AnalyticsRecord::Path(), std::ios::binary) << "{\"name\":\"whole\"}\n{\"name\":\"cut";
    engine::GameAnalytics::Initialize();
    engine::GameAnalytics::NewDesignEvent("first");
    engine::GameAnalytics::NewDesignEvent("second");
    const std::vector<std::string> lines = RecordLines();
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
    // The cut line stays as it was; it is neither repaired nor removed.
    EXPECT_EQ(lines[1], "{\"name\":\"cut");
    EXPECT_NE(lines[2].find("\"name\":\"first\""), std::string::npos) << lines[2];
    // An opening brace at the front shows that a newline was written before the event, which would
    // otherwise be glued to the cut text.
    EXPECT_EQ(lines[2].front(), '{');
    EXPECT_NE(lines[3].find("\"name\":\"second\""), std::string::npos) << lines[3];

    // The old file must go first, since a symlink cannot be created over an existing path.
    std::filesystem::remove(engine::AnalyticsRecord::Path());
    // On Linux /dev/full opens normally but fails each write for lack of space, so this reaches
    // the write error and not the open error. The recorder has to open the path again to meet it.
    std::filesystem::create_symlink("/dev/full", engine::AnalyticsRecord::Path());
    engine::GameAnalytics::NewDesignEvent("a");
    engine::GameAnalytics::NewDesignEvent("b");
    EXPECT_EQ(capture.CountContaining("cannot write the analytics record to "), 1u);
    EXPECT_EQ(capture.CountContaining("No space left on device"), 1u);
}

TEST_F(StandInsTest, GameAnalyticsKeepsEarlyEventsWithTheirTimeUntilInitialised) {
    engine::GameAnalytics::NewDesignEvent("early");
    // Moves the clock between the two events: 10:00:00 plus 65 s is 10:01:05. The lines must carry
    // the time of the call, not that of the later Initialize.
    engine::WallClock::Advance(65);
    engine::GameAnalytics::NewDesignEvent("second");
    EXPECT_EQ(engine::GameAnalytics::PendingCount(), 2u);
    // Until Initialize the events exist only in memory; it then writes them in their order, ahead
    // of "late".
    EXPECT_TRUE(RecordLines().empty());
    engine::GameAnalytics::Initialize();
    engine::GameAnalytics::NewDesignEvent("late");
    auto records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["name"], "early");
    EXPECT_EQ(records[0]["time"], "2026-12-20T10:00:00");
    EXPECT_EQ(records[1]["time"], "2026-12-20T10:01:05");
    EXPECT_EQ(records[2]["name"], "late");
    EXPECT_EQ(engine::GameAnalytics::PendingCount(), 0u);
}

TEST_F(StandInsTest, AnswersComeOnTheMainThreadAfterTheirDelayAndANegativeDelayNever) {
    std::vector<std::string> answers;
    // Even a delay of zero waits for the next frame, so a caller is not called back before its own
    // call has returned.
    engine::ServiceCallbacks::After(0, [&] { answers.push_back("now"); });
    engine::ServiceCallbacks::After(1, [&] { answers.push_back("1s"); });
    engine::ServiceCallbacks::After(-1, [&] { answers.push_back("never"); });
    EXPECT_TRUE(answers.empty());  // never inside the call
    // The negative delay is not queued at all, which leaves two of the three pending.
    EXPECT_EQ(engine::ServiceCallbacks::PendingCount(), 2);
    Frame(0.5);
    EXPECT_EQ(answers, (std::vector<std::string>{"now"}));
    // The two frames add up to 1.0 s, which is enough for the one-second answer.
    Frame(0.5);
    EXPECT_EQ(answers, (std::vector<std::string>{"now", "1s"}));
    EXPECT_EQ(engine::ServiceCallbacks::PendingCount(), 0);
    // Accepts either no helper object or one that is hidden and not saved.
    EXPECT_TRUE(HandScene().Find("ServiceCallbacks") == nullptr || HandScene().Find("ServiceCallbacks")->hideAndDontSave());
}

TEST_F(StandInsTest, AnswersPendingWhenTheSceneGoesAreDropped) {
    bool answered = false;
    engine::ServiceCallbacks::After(1, [&] { answered = true; });
    // Destroying the scene takes the pending answer with it. The new scene then runs for 2.5 s,
    // well past the one-second delay, to show that nothing carried over.
    scene.reset();
    HandScene();
    for (int i = 0; i < 5; ++i) Frame(0.5);
    EXPECT_FALSE(answered);
    EXPECT_EQ(engine::ServiceCallbacks::PendingCount(), 0);
}

TEST_F(StandInsTest, TheConsentPlatformAnswersAsConfigured) {
    engine::ConsentStandIn config;
    config.storedStatus = engine::ConsentStatus::Unknown;
    config.updateStatus = engine::ConsentStatus::Required;
    config.formStatus = engine::ConsentStatus::Obtained;
    config.formSeconds = 3;
    engine::ConsentInformation::Configure(config);
    EXPECT_FALSE(engine::ConsentInformation::CanRequestAds());
    std::vector<std::string> steps;
    // The form is requested inside the update's callback, because whether it is required is known
    // only once the update has answered.
    engine::ConsentInformation::Update({}, [&](std::optional<engine::FormError> e) {
        steps.push_back(e ? e->message : "updated");
        engine::ConsentForm::LoadAndShowConsentFormIfRequired(
            [&](std::optional<engine::FormError> f) { steps.push_back(f ? f->message : "form answered"); });
    });
    // One frame delivers the update and shows the form, whose own answer is still three seconds
    // away. The shown count therefore rises before the user has decided.
    Frame(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"updated"}));
    EXPECT_EQ(engine::ConsentInformation::consentStatus(), engine::ConsentStatus::Required);
    EXPECT_EQ(engine::ConsentForm::ShownCount(), 1);
    for (int i = 0; i < 3; ++i) Frame(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"updated", "form answered"}));
    // The form's answer becomes the current status, and Obtained allows ads where Unknown did not.
    EXPECT_TRUE(engine::ConsentInformation::CanRequestAds());
    engine::ConsentInformation::Reset();
    EXPECT_EQ(engine::ConsentInformation::consentStatus(), engine::ConsentStatus::Unknown);
}

TEST_F(StandInsTest, TrackingAuthorisationExistsOnIosOnly) {
    bool answered = false;
    // The platform is not iOS yet, so the callback is dropped along with the request. The flag is
    // checked at the end, after a frame has run.
    engine::TrackingAuthorization::RequestAuthorization([&](engine::TrackingStatus) { answered = true; });
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "tracking authorisation exists on iOS only; no request made"), 1u);
    EXPECT_EQ(engine::TrackingAuthorization::RequestCount(), 0);
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    engine::TrackingStandIn config;
    config.answer = engine::TrackingStatus::Denied;
    config.failedRequests = 1;
    engine::TrackingAuthorization::Configure(config);
    std::vector<engine::TrackingStatus> got;
    // Both requests are made before a frame runs. The first uses up the configured failure and
    // reports NotDetermined, the second gets the real answer, and both arrive in order in one
    // frame.
    for (int i = 0; i < 2; ++i)
        engine::TrackingAuthorization::RequestAuthorization([&](engine::TrackingStatus s) { got.push_back(s); });
    Frame();
    EXPECT_EQ(got, (std::vector<engine::TrackingStatus>{engine::TrackingStatus::NotDetermined,
                                                        engine::TrackingStatus::Denied}));
    EXPECT_EQ(engine::TrackingAuthorization::Status(), engine::TrackingStatus::Denied);
    EXPECT_FALSE(answered);
}

TEST_F(StandInsTest, TheDependencyCheckAnswersOnAnotherThread) {
    engine::FirebaseStandIn config;
    config.answerMilliseconds = 0;
    config.dependencyStatus = engine::DependencyStatus::UnavailableDisabled;
    engine::Firebase::Configure(config);
    std::thread::id answeredOn;
    engine::DependencyStatus status = engine::DependencyStatus::Available;
    // The callback writes to locals of this test from another thread, so they must not be read, or
    // go out of scope, before WaitForAnswers has returned.
    engine::Firebase::CheckAndFixDependenciesAsync([&](engine::DependencyStatus s) {
        answeredOn = std::this_thread::get_id();
        status = s;
    });
    engine::Firebase::WaitForAnswers();
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    // A default id belongs to no thread, so this shows that the callback really ran.
    EXPECT_NE(answeredOn, std::thread::id());
    EXPECT_EQ(status, engine::DependencyStatus::UnavailableDisabled);
}

TEST_F(StandInsTest, FacebookDropsEventsBeforeItsInitialisation) {
    // Unlike GameAnalytics, Facebook does not keep an early event; the single record at the end
    // confirms that it was not written later.
    engine::Facebook::LogAppEvent("early", std::nullopt, {});
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Facebook app event early dropped: the SDK is not initialised"), 1u);
    bool completed = false;
    engine::Facebook::Init([&] { completed = true; }, {});
    // Init completes through a callback on the next frame, and the event has to wait for that.
    Frame();
    ASSERT_TRUE(completed);
    engine::Facebook::LogAppEvent("buy", 2.5f, {{"sku", std::string("gems")}});
    auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    // 2.5 has an exact binary form, so passing through a float does not disturb the comparison.
    EXPECT_EQ(records[0]["valueToSum"], 2.5);
}

TEST_F(StandInsTest, SingularNeedsItsComponentAndNeverRecordsItsCredentials) {
    // Sent before the SDK has started. It is held, survives the failed start below and is recorded
    // first once a start succeeds.
    engine::SingularSDK::Event("early");
    engine::SingularSDK::InitializeSingularSDK();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Singular: no SingularSDK component in the scene; the SDK is not started"),
              1u);
    EXPECT_FALSE(engine::SingularSDK::IsInitialized());
    // The component carries the credentials, so it has to be in the scene and filled in before the
    // second start.
    auto& sdk = HandScene().CreateObject("SingularSDKObject").AddComponent<engine::SingularSDK>();
    sdk.SingularAPIKey = "api_key_for_test_1234";
    sdk.SingularSecret = "secret_for_test_5678";
    engine::SingularSDK::SetGlobalProperty("app version", "1.0", true);
    // The last argument decides whether an existing value is replaced; with false the first value,
    // "1.0", stays.
    engine::SingularSDK::SetGlobalProperty("app version", "2.0", false);
    EXPECT_EQ(engine::SingularSDK::GlobalProperty("app version"), std::optional<std::string>("1.0"));
    engine::SingularSDK::InitializeSingularSDK();
    engine::SingularSDK::Event("later", {{"a", std::int64_t{1}}});
    EXPECT_EQ(Names("Singular"), (std::vector<std::string>{"early", "later"}));
    // Looks for the credentials in the raw lines, so a leak under an unexpected key would be found
    // too.
    for (const std::string& line : RecordLines()) {
        EXPECT_EQ(line.find("api_key_for_test"), std::string::npos);
        EXPECT_EQ(line.find("secret_for_test"), std::string::npos);
    }
}

TEST_F(StandInsTest, ResetBringsEveryStandInBackToItsDefaults) {
    engine::StandInSettings settings = engine::ServiceStandIns::Parse(
        nlohmann::json::parse(R"({"consent": {"storedStatus": "Obtained"}, "tracking": {"storedStatus": "Denied"}})"),
        "test");
    engine::ServiceStandIns::Apply(settings);
    EXPECT_EQ(engine::ConsentInformation::consentStatus(), engine::ConsentStatus::Obtained);
    EXPECT_EQ(engine::TrackingAuthorization::Status(), engine::TrackingStatus::Denied);
    // Gives Reset a started service to undo, besides the two configured ones.
    engine::GameAnalytics::Initialize();
    engine::ServiceStandIns::Reset();
    EXPECT_EQ(engine::ConsentInformation::consentStatus(), engine::ConsentStatus::Unknown);
    EXPECT_EQ(engine::TrackingAuthorization::Status(), engine::TrackingStatus::NotDetermined);
    EXPECT_FALSE(engine::GameAnalytics::IsInitialized());
    // No warning means that both stored statuses were recognised by Parse.
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 0u);
}

} // namespace
