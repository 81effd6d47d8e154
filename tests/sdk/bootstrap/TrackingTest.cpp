/*
 * Drives the ATT request flow in Tracking against a simulated iOS service whose answers, failures
 * and silences are configured per test. A test sets the answers, starts a request and then
 * advances time in half-second frames, which deliver answers, timeouts and retries. The outcome is
 * read from the state, the number of completion callbacks, the request count and the log. The flow
 * allows three attempts in all, waits two seconds before a retry and gives up on an attempt after
 * thirty.
 */
#include "sdk/SdkTestSupport.h"

#include "engine/services/TrackingAuthorization.h"
#include "sdk/bootstrap/Tracking.h"

#include <stdexcept>

namespace {

// Starts each test on iOS with a scene open, and counts the completion callbacks.
class TrackingTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
        HandScene();
        // The state is copied inside the callback so that a test can tell it was already final
        // when listeners ran.
        Tracking::callBackEvent.Subscribe([this] {
            ++callbacks;
            stateAtCallback = Tracking::CurrentATTState();
        });
    }
    // The stand-in's answers: the defaults with what `change` sets.
    template <class Change>
    void Answers(Change change) {
        // Starting from a fresh configuration means that a later call drops what an earlier one
        // had changed.
        engine::TrackingStandIn config;
        change(config);
        engine::TrackingAuthorization::Configure(config);
    }
    // Runs whole half-second frames: RunFor(1) runs them at t = 0 and 0.5 and stops at 1. The
    // small margin keeps a rounding error from adding a frame.
    void RunFor(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.5) Frame(0.5);
    }

    int callbacks = 0;
    Tracking::ATTState stateAtCallback = Tracking::ATTState::NotInitialized;
};

// One scripted run and what it must leave behind. The failed requests come first, then the
// unanswered ones, then normal answers.
struct RequestCase {
    const char* name;
    int failed;
    int unanswered;
    Tracking::ATTState end;
    // Counts the first request as well as the retries.
    int requests;
    // Compared in full and in order, so an additional or missing retry line fails the case.
    std::vector<std::string> retryLines;
};

class TrackingRequestTest : public TrackingTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(TrackingRequestTest, EndsOnceInTheStateItsAnswersLeadTo) {
    const RequestCase& c = GetParam();
    Answers([&](engine::TrackingStandIn& config) {
        config.answerSeconds = 1;
        config.failedRequests = c.failed;
        config.unansweredRequests = c.unanswered;
    });
    Tracking::TryRequestTrackingSafe();
    // The state changes inside the call, before a frame has run.
    EXPECT_EQ(Tracking::CurrentATTState(), Tracking::ATTState::Requesting);
    EXPECT_TRUE(Tracking::IsATTProcessing());
    // Outlasts the longest case: three timeouts of 30 s and two waits of 2 s make 94 s.
    RunFor(120);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(stateAtCallback, c.end);
    EXPECT_EQ(Tracking::CurrentATTState(), c.end);
    EXPECT_FALSE(Tracking::IsATTProcessing());
    // The retry counter is cleared once the flow has ended, whatever the outcome.
    EXPECT_EQ(Tracking::RetryCount(), 0);
    EXPECT_EQ(engine::TrackingAuthorization::RequestCount(), c.requests);
    std::vector<std::string> retries;
    // Keeps only the lines that contain the words for retry, failure or timeout; the rest of the
    // flow's log does not matter here.
    for (const auto& line : capture.Lines())
        if (line.message.find("重试") != std::string::npos || line.message.find("失败") != std::string::npos ||
            line.message.find("超时") != std::string::npos)
            retries.push_back(line.message);
    EXPECT_EQ(retries, c.retryLines);
    EXPECT_EQ(capture.Count("[ATT_Tracking] 调用ATT完成回调"), 1u);
}

// The limit of 3 counts attempts, not retries, so the log reaches (2/3) and the third failure ends
// the flow. In the mixed case one failure and one timeout use up two attempts and the third is
// answered, which makes 3 requests. The last argument names each case; GoogleTest needs these
// names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TrackingRequestTest,
    ::testing::Values(
        RequestCase{"AnsweredAtOnce", 0, 0, Tracking::ATTState::Completed, 1, {}},
        RequestCase{"AnsweredAtTheThirdTry", 2, 0, Tracking::ATTState::Completed, 3,
                    {"[ATT_Tracking] ATT请求失败", "[ATT_Tracking] 准备重试ATT请求 (1/3)", "[ATT_Tracking] 开始重试ATT请求",
                     "[ATT_Tracking] ATT请求失败", "[ATT_Tracking] 准备重试ATT请求 (2/3)", "[ATT_Tracking] 开始重试ATT请求"}},
        RequestCase{"FailedThreeTimes", 3, 0, Tracking::ATTState::Failed, 3,
                    {"[ATT_Tracking] ATT请求失败", "[ATT_Tracking] 准备重试ATT请求 (1/3)", "[ATT_Tracking] 开始重试ATT请求",
                     "[ATT_Tracking] ATT请求失败", "[ATT_Tracking] 准备重试ATT请求 (2/3)", "[ATT_Tracking] 开始重试ATT请求",
                     "[ATT_Tracking] ATT请求失败", "[ATT_Tracking] ATT请求重试次数已达上限，标记为失败"}},
        RequestCase{"TimedOutThreeTimes", 0, 3, Tracking::ATTState::Timeout, 3,
                    {"[ATT_Tracking] ATT请求超时", "[ATT_Tracking] 超时后准备重试ATT请求 (1/3)",
                     "[ATT_Tracking] 开始重试ATT请求", "[ATT_Tracking] ATT请求超时",
                     "[ATT_Tracking] 超时后准备重试ATT请求 (2/3)", "[ATT_Tracking] 开始重试ATT请求",
                     "[ATT_Tracking] ATT请求超时", "[ATT_Tracking] ATT请求超时重试次数已达上限，标记为超时"}},
        // Failures and timeouts count against one limit.
        RequestCase{"FailedThenTimedOutThenAnswered", 1, 1, Tracking::ATTState::Completed, 3,
                    {"[ATT_Tracking] ATT请求失败", "[ATT_Tracking] 准备重试ATT请求 (1/3)", "[ATT_Tracking] 开始重试ATT请求",
                     "[ATT_Tracking] ATT请求超时", "[ATT_Tracking] 超时后准备重试ATT请求 (2/3)",
                     "[ATT_Tracking] 开始重试ATT请求"}}),
    [](const ::testing::TestParamInfo<RequestCase>& testInfo) { return std::string(testInfo.param.name); });

// Steps up to each limit and then over it, to pin both delays to the half second.
TEST_F(TrackingTest, TheRetryWaitsTwoSecondsAndTheTimeoutThirty) {
    Answers([](engine::TrackingStandIn& c) { c.unansweredRequests = 1; });
    Tracking::TryRequestTrackingSafe();
    RunFor(29.5);
    EXPECT_EQ(capture.Count("[ATT_Tracking] ATT请求超时"), 0u);
    RunFor(0.5);  // 30 s
    EXPECT_EQ(capture.Count("[ATT_Tracking] ATT请求超时"), 1u);
    // Brings the clock to 31.5 s, half a second short of the retry that is due two seconds after
    // the timeout.
    RunFor(1.5);
    EXPECT_EQ(capture.Count("[ATT_Tracking] 开始重试ATT请求"), 0u);
    RunFor(0.5);  // 32 s
    EXPECT_EQ(capture.Count("[ATT_Tracking] 开始重试ATT请求"), 1u);
    RunFor(1);
    EXPECT_EQ(Tracking::CurrentATTState(), Tracking::ATTState::Completed);
}

TEST_F(TrackingTest, AnAnswerThatComesAfterItsTimeoutIsIgnored) {
    Answers([](engine::TrackingStandIn& c) { c.answerSeconds = 40; });  // every answer comes 10 s after its timeout
    Tracking::TryRequestTrackingSafe();
    // Requests start at 0, 32 and 64 s and their answers come at 40, 72 and 104 s. The first
    // answer arrives while the second request is running and must not be taken as the answer to
    // that one.
    RunFor(150);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Tracking::CurrentATTState(), Tracking::ATTState::Timeout);
    EXPECT_EQ(engine::TrackingAuthorization::RequestCount(), 3);
}

TEST_F(TrackingTest, ARequestWhileOneRunsIsIgnored) {
    Answers([](engine::TrackingStandIn& c) { c.answerSeconds = 1; });
    Tracking::TryRequestTrackingSafe();
    // The other entry point is used here, to show that both respect a running request.
    Tracking::TryRequestTracking();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "[ATT_Tracking] ATT请求正在进行中，忽略重复请求"), 1u);
    RunFor(2);
    EXPECT_EQ(engine::TrackingAuthorization::RequestCount(), 1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TrackingTest, WithoutTrackingAuthorisationTheRequestCompletesAtOnce) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::Desktop}) {
        // The previous round left the state at Completed, so each platform begins from a reset
        // flow, count and log.
        Tracking::ResetATTState();
        callbacks = 0;
        capture.Clear();
        engine::Application::SetPlatform(platform);
        EXPECT_FALSE(Tracking::TryIsAdvertisingTracking());
        EXPECT_FALSE(Tracking::isTrackingAllow());
        Tracking::TryRequestTrackingSafe();
        EXPECT_EQ(capture.Count("[ATT_Tracking] 非iOS平台，跳过ATT请求"), 1u);
        // No frame has run, so the callback came from inside the request call.
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(Tracking::CurrentATTState(), Tracking::ATTState::Completed);
        EXPECT_EQ(engine::TrackingAuthorization::RequestCount(), 0);
    }
}

TEST_F(TrackingTest, OnIosOnlyAnUndecidedUserIsAsked) {
    // With no stored decision the user may still be asked. A stored Denied ends that, and only
    // Authorized makes isTrackingAllow true here.
    EXPECT_TRUE(Tracking::TryIsAdvertisingTracking());
    Answers([](engine::TrackingStandIn& c) { c.storedStatus = engine::TrackingStatus::Denied; });
    EXPECT_FALSE(Tracking::TryIsAdvertisingTracking());
    EXPECT_FALSE(Tracking::isTrackingAllow());
    Answers([](engine::TrackingStandIn& c) { c.storedStatus = engine::TrackingStatus::Authorized; });
    EXPECT_TRUE(Tracking::isTrackingAllow());
}

TEST_F(TrackingTest, ForcingCompletionStopsThePendingRetry) {
    Answers([](engine::TrackingStandIn& c) { c.failedRequests = 1; });
    Tracking::ForceCompleteATT();  // nothing runs: nothing happens
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(capture.Count("[ATT_Tracking] 强制完成ATT流程"), 0u);
    Tracking::TryRequestTrackingSafe();
    RunFor(0.5);
    // Without a retry pending, the checks below would pass without proving anything.
    ASSERT_EQ(capture.Count("[ATT_Tracking] 准备重试ATT请求 (1/3)"), 1u);
    Tracking::ForceCompleteATT();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "[ATT_Tracking] 强制完成ATT流程"), 1u);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(stateAtCallback, Tracking::ATTState::Completed);
    // Goes well past the two-second wait, so a retry that was still scheduled would show up in the
    // log and in the request count.
    RunFor(10);
    EXPECT_EQ(capture.Count("[ATT_Tracking] 开始重试ATT请求"), 0u);
    EXPECT_EQ(engine::TrackingAuthorization::RequestCount(), 1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TrackingTest, ResetReturnsToTheStartAndDropsWhatWasRunning) {
    Answers([](engine::TrackingStandIn& c) { c.answerSeconds = 5; });
    Tracking::TryRequestTrackingSafe();
    Tracking::ResetATTState();
    EXPECT_EQ(capture.Count("[ATT_Tracking] 重置ATT状态"), 1u);
    EXPECT_EQ(Tracking::CurrentATTState(), Tracking::ATTState::NotInitialized);
    EXPECT_FALSE(Tracking::IsATTProcessing());
    // Runs past both the answer at 5 s and the timeout at 30 s of the dropped request.
    RunFor(40);
    EXPECT_EQ(callbacks, 0);  // neither the answer nor the timeout of the dropped request
    // After a reset the flow accepts a new request and can end normally.
    Tracking::TryRequestTrackingSafe();
    RunFor(6);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Tracking::CurrentATTState(), Tracking::ATTState::Completed);
}

TEST_F(TrackingTest, AThrowingListenerIsLoggedAndTheRequestStillEnds) {
    // Added after the fixture's own listener. The exception has to be caught around the callback,
    // so that the flow still leaves its running state.
    Tracking::callBackEvent.Subscribe([] { throw std::runtime_error("listener broke"); });
    Tracking::TryRequestTrackingSafe();
    RunFor(1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "[ATT_Tracking] ATT回调执行异常: listener broke"), 1u);
    EXPECT_EQ(Tracking::CurrentATTState(), Tracking::ATTState::Completed);
    EXPECT_FALSE(Tracking::IsATTProcessing());
}

// The exception reaches the caller, but the flow first returns to NotInitialized, so it does not
// stay marked as running.
TEST_F(TrackingTest, AFirstRequestThatThrowsLeavesNothingRunning) {
    Answers([](engine::TrackingStandIn& c) { c.requestError = "framework missing"; });
    EXPECT_THROW(Tracking::TryRequestTrackingSafe(), std::runtime_error);
    EXPECT_FALSE(Tracking::IsATTProcessing());
    EXPECT_EQ(Tracking::CurrentATTState(), Tracking::ATTState::NotInitialized);
    // Passes the thirty-second limit to show that no timeout was left behind.
    RunFor(40);
    EXPECT_EQ(capture.Count("[ATT_Tracking] ATT请求超时"), 0u);
    EXPECT_EQ(callbacks, 0);
}

} // namespace
