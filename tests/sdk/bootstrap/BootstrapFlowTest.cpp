#include "sdk/SdkTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/services/ConsentPlatform.h"
#include "engine/services/Facebook.h"
#include "engine/services/Firebase.h"
#include "engine/services/GameAnalytics.h"
#include "engine/services/MobileAds.h"
#include "engine/services/Singular.h"
#include "engine/services/TrackingAuthorization.h"
#include "sdk/analytics/SDKBundle.h"
#include "sdk/bootstrap/Tracking.h"
#include "sdk/bootstrap/ZPSDKBundleBehaviour.h"
#include "sdk/tools/ZPCoDelegator.h"

#include <algorithm>

namespace {

using sdktest::Bundle;
using Zephra::Bundles::Internal::ZPSDKBundleBehaviour;

class BootstrapFlowTest : public sdktest::SdkRuntimeTest {
protected:
    ZPSDKBundleBehaviour* Bootstrap() { return ZPSDKBundleBehaviour::_instance; }
    bool Logged(const std::string& bundleMessage) const { return capture.Count(Bundle(bundleMessage)) > 0; }
    std::size_t Count(const std::string& bundleMessage) const { return capture.Count(Bundle(bundleMessage)); }
    // Where a bootstrap line first appears among the bootstrap's lines; npos when it does not.
    std::size_t IndexOf(const std::string& message) const {
        // npos is the largest size_t, so in an EXPECT_LT of two positions a missing left line
        // fails the check, while a missing right line compares as later than all lines.
        auto lines = BundleLines();
        auto it = std::find(lines.begin(), lines.end(), message);
        return it == lines.end() ? std::string::npos : static_cast<std::size_t>(it - lines.begin());
    }
};

TEST_F(BootstrapFlowTest, FirstStartOnDesktopRunsTheWholeFlowInTheFirstFrame) {
    Boot();
    Frames(1);
    // The comparison is exact, so a new, missing or moved bootstrap line fails here. GameAnalytics
    // starts before the consent answer arrives, while Firebase, Facebook, Singular and ads wait
    // until consent is in and no tracking request is needed.
    std::vector<std::string> expected{
        "基础组件初始化完成",
        "开始GDPR/UMP初始化流程",
        "ZPSDKBundle初始化开始",
        "Initializing GameAnalytics",
        "收到GDPR/UMP回调",
        "无需ATT请求，直接初始化SDK",
        "所有前置条件满足，开始初始化SDK",
        "=== 开始SDK核心初始化 ===",
        "正在初始化Analytics...",
        "Initializing FirebaseMgr",
        "Initializing Facebook",
        "Initializing Singular",
        "Analytics初始化完成",
        "正在初始化Ads...",
        "Ads初始化完成",
        "=== SDK初始化完成 ===",
    };
    EXPECT_EQ(BundleLines(), expected);
    EXPECT_EQ(capture.Count("Google Mobile Ads gathering consent."), 2u);
    EXPECT_EQ(capture.Count("Google Mobile Ads consent updated: NotRequired"), 1u);
    ASSERT_NE(Bootstrap(), nullptr);
    // Comparing with a filled optional also rules out the empty state, which a plain bool could
    // not tell from false.
    EXPECT_EQ(Bootstrap()->_isInitialized, std::optional<bool>(true));
    EXPECT_FALSE(Bootstrap()->isWaitCallBack);

    // The minute clock spoke in the same first frame, before GameAnalytics was up.
    engine::Firebase::WaitForAnswers();
    Frames(1);
    // Both events were sent before GameAnalytics was up and still reach the records, so they are
    // held until it starts; that is why a minute event is the first record.
    EXPECT_EQ(Names("GameAnalytics", "design"), (std::vector<std::string>{"minutes_thousand:0", "minutes:0"}));
    auto lines = RecordLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              R"({"time":"2026-12-20T10:00:00","service":"GameAnalytics","kind":"design","name":"minutes_thousand:0"})");
    EXPECT_EQ(capture.Count(" ZPSDKBundle/[Firebase]: Initializing Firebase"), 1u);
    EXPECT_EQ(capture.Count(" ZPSDKBundle/[Facebook]: Initializing Facebook"), 1u);
    EXPECT_EQ(capture.Count(" ZPSDKBundle/[Singular]: Initializing SingularSDK"), 1u);
    EXPECT_TRUE(engine::SingularSDK::GlobalProperty("app version").has_value());
}

TEST_F(BootstrapFlowTest, TheBundleObjectsAreCreatedOnceAndTheDelegatorIsHidden) {
    Boot();
    Frames(2);
    engine::Scene& s = runtime->scene();
    for (const char* name : {"ZPSDKBundle", "CoDelegator", "ZPSDKTime", "GameAnalytics", "SingularSDKObject", "AdManager"})
        EXPECT_NE(s.Find(name), nullptr) << name;
    EXPECT_TRUE(s.Find("CoDelegator")->hideAndDontSave());
    EXPECT_EQ(s.FindObjectsOfType<ZPCoDelegator>().size(), 1u);
    // An ordinary start must log no warning or error, so a new one anywhere in the flow fails this
    // test.
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 0u);
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 0u);
}

struct ConsentCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    nlohmann::json consent;       // stand-in answers
    // 0 means that the start happens inside Boot, before a frame runs.
    int framesToInit;             // frames after which the services are up
    std::vector<std::string> platformLines;  // lines of the consent platform, in order
};

class ConsentBranchTest : public BootstrapFlowTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentBranchTest, EachConsentAnswerLeadsToOneServiceStart) {
    const ConsentCase& c = GetParam();
    for (const auto& [field, value] : c.consent.items()) SetStandIn("consent", field, value);
    Boot();
    // Pins the exact frame: for 122, nothing may be up after 121 frames and the start must be
    // there after one more. For 0 the check right after Boot does it.
    if (c.framesToInit > 0) {
        Frames(c.framesToInit - 1);
        EXPECT_FALSE(Logged("=== SDK初始化完成 ===")) << "too early";
        Frames(1);
    }
    EXPECT_EQ(Count("=== SDK初始化完成 ==="), 1u);
    Frames(60 * 5);  // late answers change nothing
    EXPECT_EQ(Count("=== 开始SDK核心初始化 ==="), 1u);
    EXPECT_EQ(Count("收到GDPR/UMP回调"), 1u);
    std::vector<std::string> seen;
    // rfind with position 0 looks only at the beginning of the message, so it works as a
    // starts-with test.
    for (const auto& line : capture.Lines())
        if (line.message.rfind("Google Mobile Ads", 0) == 0 || line.message.rfind("Failed to gather", 0) == 0 ||
            line.message.rfind("Not Time", 0) == 0)
            seen.push_back(line.message);
    EXPECT_EQ(seen, c.platformLines);
}

// Errors from the consent platform start the services too. An update that fails is over in frame 1
// and a form error in frame 2, because the form is asked for only after the update has answered.
// Two seconds on the form add 120 frames to those 2, giving 122. The lambda at the end turns each
// case's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Consent, ConsentBranchTest,
    ::testing::Values(
        // Consent stored from an earlier run: the answer comes inside the bootstrap's creation.
        ConsentCase{"Stored", {{"storedStatus", "Obtained"}}, 0,
                    {"Google Mobile Ads gathering consent.", "Google Mobile Ads gathering consent.",
                     "Google Mobile Ads consent updated: NotRequired"}},
        ConsentCase{"NotRequired", nlohmann::json::object(), 1,
                    {"Google Mobile Ads gathering consent.", "Google Mobile Ads gathering consent.",
                     "Google Mobile Ads consent updated: NotRequired"}},
        // The form is needed and the user answers it two seconds after it is shown in frame 1.
        ConsentCase{"ObtainedThroughTheForm", {{"updateStatus", "Required"}, {"formSeconds", 2.0}}, 122,
                    {"Google Mobile Ads gathering consent.", "Google Mobile Ads gathering consent.",
                     "Google Mobile Ads consent updated: Obtained"}},
        ConsentCase{"UpdateFails", {{"updateError", "network down"}}, 1,
                    {"Google Mobile Ads gathering consent.", "Google Mobile Ads gathering consent.",
                     "Failed to gather consent with error: network down"}},
        ConsentCase{"FormDismissedWithAnError",
                    {{"updateStatus", "Required"}, {"formError", "form unavailable"}}, 2,
                    {"Google Mobile Ads gathering consent.", "Google Mobile Ads gathering consent.",
                     "Failed to gather consent with error: form unavailable"}}),
    [](const ::testing::TestParamInfo<ConsentCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BootstrapFlowTest, StoredConsentOnAndroidInitialisesWhileTheBootstrapIsCreated) {
    SetStandIn("consent", "storedStatus", "Obtained");
    // The stored answer is raised while Boot creates the bootstrap, so the consent callback is
    // logged before the bootstrap's own start line; when the answer comes in the first frame, the
    // two are the other way round.
    Boot(engine::RuntimePlatform::Android);
    // No frame has run yet.
    EXPECT_LT(IndexOf("收到GDPR/UMP回调"), IndexOf("ZPSDKBundle初始化开始"));
    EXPECT_LT(IndexOf("无需ATT请求，直接初始化SDK"), IndexOf("=== SDK初始化完成 ==="));
    EXPECT_TRUE(Logged("=== SDK初始化完成 ==="));
    EXPECT_EQ(capture.Count("[ATT_Tracking] 非iOS平台，跳过ATT请求"), 0u);
}

TEST_F(BootstrapFlowTest, BeforeTheConsentDateNoFormIsRequested) {
    SetStandIn("consent", "updateSeconds", -1);  // would never answer, but is never asked
    Boot(engine::RuntimePlatform::Android, engine::DateTime{2024, 1, 13, 20, 0, 0});
    EXPECT_EQ(capture.Count("Not Time Show Ads gathering consent."), 1u);
    EXPECT_EQ(capture.Count("Google Mobile Ads gathering consent."), 0u);
    EXPECT_TRUE(Logged("=== SDK初始化完成 ==="));
}

TEST_F(BootstrapFlowTest, DeveloperModeForgetsStoredConsentAndAsksWithDebugSettings) {
    SetStandIn("consent", "storedStatus", "Obtained");
    SetSetting("enableDevMode", true);
    SetSetting("consentTestDeviceIds", {"HASH-A", "HASH-B"});
    // The date is earlier than the one that suppresses the form in the test above, so the request
    // found below shows that developer mode does not wait for the consent date.
    Boot(engine::RuntimePlatform::Desktop, engine::DateTime{2020, 1, 1, 0, 0, 0});
    // The stored answer was reset, so nothing is raised before the update answers.
    EXPECT_FALSE(Logged("收到GDPR/UMP回调"));
    Frames(1);
    EXPECT_TRUE(Logged("=== SDK初始化完成 ==="));
    auto request = engine::ConsentInformation::LastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_FALSE(request->tagForUnderAgeOfConsent);
    ASSERT_TRUE(request->debugSettings.has_value());
    // Makes the consent platform treat the listed test devices as if they were in the EEA, so the
    // form can be tried from anywhere.
    EXPECT_EQ(request->debugSettings->geography, engine::DebugGeography::EEA);
    EXPECT_EQ(request->debugSettings->testDeviceHashedIds, (std::vector<std::string>{"HASH-A", "HASH-B"}));
    EXPECT_TRUE(engine::MobileAds::iOSAppPauseOnBackground());
    EXPECT_TRUE(engine::MobileAds::RaiseAdEventsOnMainThread());
}

TEST_F(BootstrapFlowTest, AConsentPlatformThatNeverAnswersIsForcedByTheWatchdogAfterAMinute) {
    SetStandIn("consent", "updateSeconds", -1);
    Boot();
    Run(59.5);
    EXPECT_FALSE(Logged("=== SDK初始化完成 ==="));
    EXPECT_TRUE(Bootstrap()->isWaitCallBack);
    Run(1.0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, Bundle("等待回调超时(60秒)，执行强制初始化")), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, Bundle("超时强制初始化SDK")), 1u);
    EXPECT_EQ(Count("强制完成ATT流程"), 0u);
    EXPECT_EQ(Count("=== SDK初始化完成 ==="), 1u);
    EXPECT_LT(IndexOf("超时强制初始化SDK"), IndexOf("=== 开始SDK核心初始化 ==="));
    EXPECT_FALSE(Bootstrap()->isWaitCallBack);
    // Still waiting: a line every frame of the 40th and 50th second (and past 30), none before.
    EXPECT_GE(Count("等待回调中... GDPR: False, ATT: False, ATT状态: NotInitialized, 已等待: 40.0秒"), 1u);
    EXPECT_GE(Count("等待回调中... GDPR: False, ATT: False, ATT状态: NotInitialized, 已等待: 50.5秒"), 1u);
    // Lines come in the seconds starting at 30, 40 and 50. At 60 frames per second two full
    // seconds give the lower bound of 120, and three give 180, with one frame allowed for
    // rounding.
    EXPECT_GE(capture.CountContaining(Bundle("等待回调中... ")), 120u);
    EXPECT_LE(capture.CountContaining(Bundle("等待回调中... ")), 181u);
    EXPECT_EQ(capture.CountContaining("已等待: 29."), 0u);
    EXPECT_EQ(capture.CountContaining("已等待: 35."), 0u);
}

TEST_F(BootstrapFlowTest, TheWaitingLineRoundsAnExactHalfSecondAwayFromZero) {
    SetStandIn("consent", "updateSeconds", -1);
    Boot();
    Run(41.0, 0.25);  // quarter-second frames: 40.25 and 40.75 are exact halves at one decimal
    const std::string prefix = "等待回调中... GDPR: False, ATT: False, ATT状态: NotInitialized, 已等待: ";
    for (const char* seconds : {"40.0", "40.3", "40.5", "40.8"}) EXPECT_EQ(Count(prefix + seconds + "秒"), 1u) << seconds;
    // Rounding halves to even would write 40.25 as 40.2, and cutting off would write 40.75 as
    // 40.7.
    EXPECT_EQ(Count(prefix + "40.2秒"), 0u);
    EXPECT_EQ(Count(prefix + "40.7秒"), 0u);
}

TEST_F(BootstrapFlowTest, OnIosAFastAnswerCompletesTrackingBeforeTheServicesStart) {
    Boot(engine::RuntimePlatform::IPhonePlayer);
    Frames(3);
    EXPECT_LT(IndexOf("需要ATT权限，开始ATT请求流程"), IndexOf("ATT请求已发起"));
    EXPECT_LT(IndexOf("ATT请求已发起"), IndexOf("收到ATT回调，当前ATT状态: Completed"));
    EXPECT_LT(IndexOf("收到ATT回调，当前ATT状态: Completed"), IndexOf("所有前置条件满足，开始初始化SDK"));
    EXPECT_EQ(Count("=== SDK初始化完成 ==="), 1u);
    EXPECT_TRUE(Tracking::isTrackingAllow());
    EXPECT_EQ(engine::TrackingAuthorization::RequestCount(), 1);
}

TEST_F(BootstrapFlowTest, OnAndroidAndDesktopNoTrackingRequestIsMade) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::Desktop}) {
        // The log is shared by both boots, and without clearing it lines of the Android run would
        // satisfy the checks for desktop.
        capture.Clear();
        Boot(platform);
        Frames(2);
        EXPECT_TRUE(Logged("无需ATT请求，直接初始化SDK"));
        EXPECT_FALSE(Logged("需要ATT权限，开始ATT请求流程"));
        EXPECT_EQ(engine::TrackingAuthorization::RequestCount(), 0);
        EXPECT_FALSE(Tracking::isTrackingAllow());
    }
}

TEST_F(BootstrapFlowTest, TrackingThatFailsThreeTimesEndsFailedAndStillStartsTheServices) {
    SetStandIn("tracking", "failedRequests", 3);
    SetStandIn("tracking", "answerSeconds", 1.0);
    Boot(engine::RuntimePlatform::IPhonePlayer);
    Run(5.0);  // 1 s, retry after 2 s, 1 s: not over yet
    EXPECT_FALSE(Logged("=== SDK初始化完成 ==="));
    // Requests go out at about 0, 3 and 6 s and each fails a second later, so the last failure
    // comes at about 7 s, inside this second Run.
    Run(5.0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "[ATT_Tracking] ATT请求失败"), 3u);
    EXPECT_EQ(capture.Count("[ATT_Tracking] 准备重试ATT请求 (1/3)"), 1u);
    EXPECT_EQ(capture.Count("[ATT_Tracking] 准备重试ATT请求 (2/3)"), 1u);
    EXPECT_EQ(capture.Count("[ATT_Tracking] 开始重试ATT请求"), 2u);
    // The first request counts as one of the three, so there are two retries and the third failure
    // ends it as Failed, which still lets the services start.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "[ATT_Tracking] ATT请求重试次数已达上限，标记为失败"), 1u);
    EXPECT_EQ(Count("收到ATT回调，当前ATT状态: Failed"), 1u);
    EXPECT_EQ(Count("=== SDK初始化完成 ==="), 1u);
    EXPECT_EQ(engine::TrackingAuthorization::RequestCount(), 3);
    EXPECT_EQ(Tracking::CurrentATTState(), Tracking::ATTState::Failed);
}

TEST_F(BootstrapFlowTest, TrackingThatNeverAnswersIsForcedCompleteByTheWatchdog) {
    SetStandIn("tracking", "unansweredRequests", 3);
    Boot(engine::RuntimePlatform::IPhonePlayer);
    // The first request times out at 30 s and the retry goes out 2 s later, so its own timeout
    // would fall at 62 s.
    Run(35.0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "[ATT_Tracking] ATT请求超时"), 1u);
    EXPECT_EQ(capture.Count("[ATT_Tracking] 超时后准备重试ATT请求 (1/3)"), 1u);
    EXPECT_GE(Count("等待回调中... GDPR: True, ATT: False, ATT状态: Requesting, 已等待: 30.5秒"), 1u);
    Run(26.0);
    // The watchdog (60 s after the consent answer) comes before the second timeout (62 s).
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "[ATT_Tracking] ATT请求超时"), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, Bundle("强制完成ATT流程")), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "[ATT_Tracking] 强制完成ATT流程"), 1u);
    // Forcing tracking complete raises the normal tracking callback, and that callback starts the
    // services.
    EXPECT_EQ(Count("收到ATT回调，当前ATT状态: Completed"), 1u);
    EXPECT_EQ(Count("=== SDK初始化完成 ==="), 1u);
    // The watchdog's own start then finds the services up.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, Bundle("SDK已初始化，避免重复初始化")), 1u);
    // Runs well past 62 s to show that forcing the end also stops the timeout of the open request.
    Run(40.0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "[ATT_Tracking] ATT请求超时"), 1u);
    EXPECT_EQ(engine::TrackingAuthorization::RequestCount(), 2);
}

TEST_F(BootstrapFlowTest, AFailingServiceStartIsLoggedAndNeverRetried) {
    SetStandIn("singular", "initError", "native library missing");
    Boot();
    Frames(1);
    // The same error appears twice because the service start logs it and passes it on to the
    // consent callback's handler, which logs it too.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, Bundle("SDK初始化失败: native library missing")), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, Bundle("GDPR回调处理异常: native library missing")), 1u);
    // A further attempt follows the failure in the same run and is turned away.
    EXPECT_EQ(Count("SDK已经初始化过，跳过重复初始化"), 1u);
    EXPECT_FALSE(Logged("=== SDK初始化完成 ==="));
    EXPECT_EQ(Bootstrap()->_isInitialized, std::optional<bool>(false));
    EXPECT_FALSE(Bootstrap()->_sdkInitStarted);
    EXPECT_FALSE(Bootstrap()->isWaitCallBack);
    // Neither the watchdog nor a later resume starts the services again.
    runtime->QueuePause(true);
    Frames(1);
    runtime->QueuePause(false);
    // 70 s is beyond the watchdog's 60, so a late forced start would show up here.
    Run(70.0);
    EXPECT_EQ(Count("=== 开始SDK核心初始化 ==="), 1u);
    EXPECT_EQ(Count("应用恢复前台，触发Analytics恢复事件"), 1u);
}

TEST_F(BootstrapFlowTest, AThrowingConsentStartIsLoggedAndTheWatchdogFinishesTheFlow) {
    SetStandIn("mobileAds", "initError", "ads sdk missing");
    Boot(engine::RuntimePlatform::Android);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, Bundle("GDPR流程启动失败: ads sdk missing")), 1u);
    // Consent counts as done; the tracking step was never reached, so the start waits.
    EXPECT_TRUE(Logged("ATT流程未完成，延迟SDK初始化"));
    EXPECT_TRUE(Bootstrap()->_consentCompleted);
    // Since the consent callback never comes, only the watchdog's forced start can finish this
    // run.
    Run(61.0, 0.25);
    EXPECT_EQ(Count("超时强制初始化SDK"), 1u);
    EXPECT_EQ(Count("=== SDK初始化完成 ==="), 1u);
    EXPECT_FALSE(Logged("收到GDPR/UMP回调"));
}

TEST_F(BootstrapFlowTest, AThrowingTrackingRequestIsLoggedAndTheFlowMovesOn) {
    SetStandIn("tracking", "requestError", "no tracking framework");
    Boot(engine::RuntimePlatform::IPhonePlayer);
    Frames(1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, Bundle("ATT流程启动失败: no tracking framework")), 1u);
    // This line is written after the request call returns, so a throw leaves it out.
    EXPECT_FALSE(Logged("ATT请求已发起"));
    EXPECT_EQ(Count("=== SDK初始化完成 ==="), 1u);
    EXPECT_FALSE(Tracking::IsATTProcessing());
}

TEST_F(BootstrapFlowTest, AMissingOrBrokenSettingsAssetLeavesTheGameRunningWithoutAnalytics) {
    for (const char* content : {"", "{ not json", "[1, 2]"}) {
        capture.Clear();
        std::filesystem::remove(dir / "assets/SDKBundle/Settings.json");
        // The file is written only when there is content, so the loop covers a missing asset as
        // well as text that is not JSON and JSON that is an array instead of an object.
        if (*content) std::ofstream(dir / "assets/SDKBundle/Settings.json") << content;
        Boot();
        // Long enough for the watchdog to have acted, had a bootstrap existed.
        Run(70.0, 0.5);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Can't find ZPSDKBundle Settings file."), 1u) << content;
        EXPECT_TRUE(BundleLines().empty()) << content;
        EXPECT_EQ(ZPSDKBundleBehaviour::_instance, nullptr);
        EXPECT_EQ(runtime->scene().Find("ZPSDKTime"), nullptr);
        EXPECT_TRUE(Records().empty());
    }
}

TEST_F(BootstrapFlowTest, ABootstrapBelowTheRootIsRefused) {
    Boot();
    engine::GameObject& parent = runtime->scene().CreateObject("Holder");
    engine::GameObject& child = runtime->scene().CreateObject("Nested");
    child.transform().SetParent(&parent.transform());
    // The parent must be set before this, because the root check runs while the component is
    // added.
    auto& nested = child.AddComponent<ZPSDKBundleBehaviour>();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "ZPSDKBundle has to be placed at the root level of the scene."), 1u);
    EXPECT_FALSE(nested.IsActiveBootstrap());
    EXPECT_NE(ZPSDKBundleBehaviour::_instance, &nested);
}

TEST_F(BootstrapFlowTest, ASecondBootstrapDestroysItselfWithAWarning) {
    Boot();
    Frames(1);
    ZPSDKBundleBehaviour* first = Bootstrap();
    runtime->scene().CreateObject("ZPSDKBundle").AddComponent<ZPSDKBundleBehaviour>();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, Bundle("检测到重复的ZPSDKBundle实例，销毁当前对象")), 1u);
    // The warning comes at once, but the object is gone only after the next frame.
    Frames(1);
    EXPECT_EQ(Bootstrap(), first);
    EXPECT_EQ(runtime->scene().FindObjectsOfType<ZPSDKBundleBehaviour>().size(), 1u);
    EXPECT_EQ(Count("基础组件初始化完成"), 1u);
}

TEST_F(BootstrapFlowTest, ResumingFromPauseActivatesFacebookAgain) {
    Boot();
    Frames(3);
    // Starting up may already have activated Facebook, so the test compares with the count taken
    // here.
    int activations = engine::Facebook::ActivationCount();
    runtime->QueuePause(true);
    Frames(1);
    EXPECT_FALSE(Logged("应用恢复前台，触发Analytics恢复事件"));
    runtime->QueuePause(false);
    // A queued pause or resume takes effect in the next frame.
    Frames(1);
    EXPECT_EQ(Count("应用恢复前台，触发Analytics恢复事件"), 1u);
    EXPECT_EQ(engine::Facebook::ActivationCount(), activations + 1);
}

TEST_F(BootstrapFlowTest, ElevenMinutesOfPlayReportTheTenthMinuteToBothServices) {
    Boot();
    Run(11 * 60, 0.25);
    engine::Firebase::WaitForAnswers();
    EXPECT_EQ(Names("Singular", "event"), (std::vector<std::string>{"minutes_10"}));
    auto design = Names("GameAnalytics", "design");
    EXPECT_NE(std::find(design.begin(), design.end(), "minutes_thousand:10"), design.end());
    EXPECT_NE(std::find(design.begin(), design.end(), "minutes:10"), design.end());
    EXPECT_EQ(design.back(), "minutes:11");
    // Minutes 0 to 11 are twelve reports of two events each.
    EXPECT_EQ(design.size(), 24u);
}

TEST_F(BootstrapFlowTest, ARestartOnTheSameSaveGoesOnCounting) {
    Boot();
    Run(61, 0.5);
    runtime->Shutdown();
    // The records are removed so that Names sees only the second run, while the save with the
    // counted minute stays.
    std::filesystem::remove(SaveDir() / "analytics.jsonl");
    capture.Clear();
    Boot();
    Frames(1);
    EXPECT_EQ(Count("=== SDK初始化完成 ==="), 1u);
    // The restart finds minute 1 stored and does not report it again; the next full minute is 2.
    EXPECT_TRUE(Names("GameAnalytics").empty());
    Run(60, 0.5);
    EXPECT_EQ(Names("GameAnalytics"), (std::vector<std::string>{"minutes_thousand:2", "minutes:2"}));
}

TEST_F(BootstrapFlowTest, CredentialsAreNeitherLoggedNorRecorded) {
    nlohmann::json settings = sdktest::DefaultSettings();
    const std::vector<std::string> secrets{"GA-GAME-KEY-1", "GA-SECRET-2", "FB-APP-3",  "FB-TOKEN-4",
                                           "SINGULAR-API-5", "SINGULAR-SECRET-6", "MAX-SDK-KEY-7"};
    settings["gameAnalyticsAndroidGameKey"] = secrets[0];
    settings["gameAnalyticsAndroidSecretKey"] = secrets[1];
    settings["facebookAppId"] = secrets[2];
    settings["clientToken"] = secrets[3];
    settings["SingularAPIkey"] = secrets[4];
    settings["SingularSecretkey"] = secrets[5];
    settings["maxSDKKey"] = secrets[6];
    settings["enableDevMode"] = true;
    WriteSettings(settings);
    Boot(engine::RuntimePlatform::Android);
    // A minute of play and the level event below make the services write records to search.
    Run(61, 0.5);
    engine::Firebase::WaitForAnswers();
    SDKBundle::LevelTotalEvent();
    Frames(1);
    // Without records the search below would pass without checking a line.
    ASSERT_FALSE(RecordLines().empty());
    auto* singular = runtime->scene().FindObjectOfType<engine::SingularSDK>();
    ASSERT_NE(singular, nullptr);
    EXPECT_EQ(singular->SingularAPIKey, secrets[4]);  // handed to the SDK, and only there
    for (const std::string& secret : secrets) {
        EXPECT_EQ(capture.CountContaining(secret), 0u) << secret;
        for (const std::string& line : RecordLines()) EXPECT_EQ(line.find(secret), std::string::npos) << secret;
    }
}

} // namespace
