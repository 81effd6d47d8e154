/*
 * Runs the tracking permission request as a small state machine with a timeout and retries.
 * TryRequestTrackingSafe issues a request; its answer, its timeout or a forced end leads either to
 * ScheduleRetry or to EndRequest, which settles the state and raises callBackEvent. Each request
 * carries a serial number, and raising mRequestSerial makes answers and timeouts of older requests
 * void. _isATTProcessing stays true through the retry waits, so the whole series counts as one
 * request.
 */
#include "sdk/bootstrap/Tracking.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/services/TrackingAuthorization.h"
#include "sdk/tools/ZPCoDelegator.h"

#include <fmt/format.h>

#include <exception>

std::string_view ATTStateName(Tracking::ATTState state) {
    switch (state) {
    case Tracking::ATTState::NotInitialized: return "NotInitialized";
    case Tracking::ATTState::Requesting: return "Requesting";
    case Tracking::ATTState::Completed: return "Completed";
    case Tracking::ATTState::Failed: return "Failed";
    case Tracking::ATTState::Timeout: return "Timeout";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "NotInitialized";
}

void Tracking::TryRequestTrackingSafe() {
    if (_isATTProcessing) {
        engine::Log::Warning("[ATT_Tracking] ATT请求正在进行中，忽略重复请求");
        return;
    }
    // Here the callback is raised before this method returns, so a listener has to subscribe
    // before calling it.
    if (!engine::TrackingAuthorization::IsAvailable()) {
        engine::Log::Info("[ATT_Tracking] 非iOS平台，跳过ATT请求");
        _currentATTState = ATTState::Completed;
        InvokeCallBack();
        return;
    }
    // Set before the request goes out, because OnAnswer drops an answer that arrives while this
    // flag is false.
    _isATTProcessing = true;
    _currentATTState = ATTState::Requesting;
    try {
        IssueRequest();
    } catch (...) {
        // The caller hears of it; no half-started request is left behind to block the next one.
        StopWaits();
        ++mRequestSerial;
        _isATTProcessing = false;
        _currentATTState = ATTState::NotInitialized;
        throw;
    }
}

void Tracking::IssueRequest() {
    // The new serial and the timeout watch are in place before the system is asked, so an answer
    // given during the call is accepted and finds the watch to stop. Serials are only compared for
    // equality.
    unsigned request = ++mRequestSerial;
    mTimeoutWatch = ZPCoDelegator::StartRoutine(WatchForTimeout(request));
    engine::TrackingAuthorization::RequestAuthorization(
        [request](engine::TrackingStatus status) { OnAnswer(request, status); });
}

engine::Routine Tracking::WatchForTimeout(unsigned request) {
    co_await engine::RealSeconds(ATT_TIMEOUT);
    if (request != mRequestSerial || !_isATTProcessing) co_return;
    // This routine is the watch itself. Its handle is cleared first so that StopWaits, reached
    // through HandleATTTimeout, does not stop the routine that is running.
    mTimeoutWatch = {};
    HandleATTTimeout();
}

void Tracking::OnAnswer(unsigned request, engine::TrackingStatus status) {
    // The answer of a request that timed out, was forced or reset comes too late.
    if (request != mRequestSerial || !_isATTProcessing) return;
    // Only an undecided result counts as a miss; with any other status the question is settled,
    // whatever the user chose.
    if (status == engine::TrackingStatus::NotDetermined) {
        HandleATTFailure();
        return;
    }
    EndRequest(ATTState::Completed);
}

void Tracking::HandleATTFailure() {
    engine::Log::Error("[ATT_Tracking] ATT请求失败");
    ++_retryCount;
    // Failures and timeouts share one counter: misses 1 and 2 are retried, the third ends the
    // series. The kind of the last miss picks the final state, so two timeouts and then a failure
    // end as Failed.
    if (_retryCount >= MAX_RETRY_COUNT) {
        engine::Log::Error("[ATT_Tracking] ATT请求重试次数已达上限，标记为失败");
        EndRequest(ATTState::Failed);
        return;
    }
    engine::Log::Info(fmt::format("[{}] 准备重试ATT请求 ({}/{})", TAG, _retryCount, MAX_RETRY_COUNT));
    ScheduleRetry();
}

void Tracking::HandleATTTimeout() {
    engine::Log::Warning("[ATT_Tracking] ATT请求超时");
    ++_retryCount;
    // If no answer ever comes, the series lasts three waits of 30 seconds and two delays of 2,
    // about 94 seconds.
    if (_retryCount >= MAX_RETRY_COUNT) {
        engine::Log::Error("[ATT_Tracking] ATT请求超时重试次数已达上限，标记为超时");
        EndRequest(ATTState::Timeout);
        return;
    }
    engine::Log::Info(fmt::format("[{}] 超时后准备重试ATT请求 ({}/{})", TAG, _retryCount, MAX_RETRY_COUNT));
    ScheduleRetry();
}

void Tracking::ScheduleRetry() {
    // The missed request is over; only the retry wait runs now.
    StopWaits();
    // From here a late answer to the missed request is ignored, even during the retry delay.
    ++mRequestSerial;
    mPendingRetry = ZPCoDelegator::StartRoutine(RetryWait());
}

engine::Routine Tracking::RetryWait() {
    co_await engine::RealSeconds(RETRY_DELAY);
    // Cleared for the same reason as the timeout handle: this routine must not be stopped by its
    // own follow-up work.
    mPendingRetry = {};
    engine::Log::Info("[ATT_Tracking] 开始重试ATT请求");
    try {
        IssueRequest();
    } catch (const std::exception& e) {
        // A repeated request that cannot even be made counts as one more miss.
        engine::Log::Error(std::string("[ATT_Tracking] ") + e.what());
        HandleATTFailure();
    }
}

void Tracking::ForceCompleteATT() {
    // With nothing running no callback is raised, so listeners do not hear of an end twice.
    if (!_isATTProcessing) return;
    engine::Log::Warning("[ATT_Tracking] 强制完成ATT流程");
    EndRequest(ATTState::Completed);
}

// Abandons a running request without raising callBackEvent; listeners stay subscribed, unlike in
// ClearState.
void Tracking::ResetATTState() {
    engine::Log::Info("[ATT_Tracking] 重置ATT状态");
    _currentATTState = ATTState::NotInitialized;
    _isATTProcessing = false;
    _retryCount = 0;
    StopWaits();
    ++mRequestSerial;
}

void Tracking::EndRequest(ATTState state) {
    StopWaits();
    ++mRequestSerial;
    _isATTProcessing = false;
    _currentATTState = state;
    _retryCount = 0;
    // Raised last, when flag, state and counter are settled, so a listener reads the final state
    // and can start a new request from inside the callback.
    InvokeCallBack();
}

void Tracking::InvokeCallBack() {
    engine::Log::Info("[ATT_Tracking] 调用ATT完成回调");
    // A listener's standard exception is logged here and does not reach the code that ended the
    // request.
    try {
        callBackEvent.Raise();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[ATT_Tracking] ATT回调执行异常: ") + e.what());
    }
}

void Tracking::StopWaits() {
    // Stopped through the scheduler: reaching the host by Instance() could create one.
    if (mPendingRetry) engine::RoutineScheduler::Instance().Stop(mPendingRetry);
    if (mTimeoutWatch) engine::RoutineScheduler::Instance().Stop(mTimeoutWatch);
    mPendingRetry = {};
    mTimeoutWatch = {};
}

bool Tracking::TryIsAdvertisingTracking() {
    return engine::TrackingAuthorization::IsAvailable() &&
           engine::TrackingAuthorization::Status() == engine::TrackingStatus::NotDetermined;
}

bool Tracking::isTrackingAllow() {
    return engine::TrackingAuthorization::IsAvailable() &&
           engine::TrackingAuthorization::Status() == engine::TrackingStatus::Authorized;
}

// Also raises the serial, so an answer still on its way cannot touch the cleared state.
void Tracking::ClearState() {
    StopWaits();
    ++mRequestSerial;
    _currentATTState = ATTState::NotInitialized;
    _isATTProcessing = false;
    _retryCount = 0;
    callBackEvent.Clear();
}
