#pragma once

#include "engine/core/Routine.h"
#include "engine/services/ServiceTypes.h"
#include "framework/persist/ChangeEvent.h"

#include <string_view>

// Apple's app-tracking authorisation for the bundle. Only iOS asks; elsewhere a request ends
// at once as Completed. A request that ends without a decision (failure) or gets no answer
// within ATT_TIMEOUT seconds (timeout) is repeated after RETRY_DELAY seconds; the third miss
// ends it as Failed or Timeout. callBackEvent is raised whenever a request ends, in any state.
//
// All class-wide; main thread only. Waits run on the bundle's routine host (ZPCoDelegator)
// in real (unscaled) time, so a stopped game does not stop the prompt's clock.
class Tracking {
public:
    enum class ATTState { NotInitialized = 0, Requesting = 1, Completed = 2, Failed = 3, Timeout = 4 };

    static constexpr const char* TAG = "ATT_Tracking";
    static constexpr int MAX_RETRY_COUNT = 3;
    static constexpr float ATT_TIMEOUT = 30;  // seconds to wait for an answer
    static constexpr float RETRY_DELAY = 2;   // seconds before a retry

    static inline Tansy::ChangeEvent<> callBackEvent;

    static ATTState CurrentATTState() { return _currentATTState; }
    static bool IsATTProcessing() { return _isATTProcessing; }
    static int RetryCount() { return _retryCount; }

    // Starts a request unless one is running. A first request that throws leaves no request
    // running and passes the exception on.
    static void TryRequestTrackingSafe();
    static void TryRequestTracking() { TryRequestTrackingSafe(); }
    // Ends a running request as Completed.
    static void ForceCompleteATT();
    static void ResetATTState();
    static void HandleATTFailure();
    static void HandleATTTimeout();
    // Whether the user still has to be asked (iOS with no decision yet); false elsewhere.
    static bool TryIsAdvertisingTracking();
    // Whether the user allowed tracking (iOS); false elsewhere.
    static bool isTrackingAllow();

    // NotInitialized, nothing running, no listeners, without a log line (a new runtime, tests).
    static void ClearState();

private:
    static void IssueRequest();
    static void OnAnswer(unsigned request, engine::TrackingStatus status);
    // The request is over: nothing waits any more, its late answer is ignored.
    static void EndRequest(ATTState state);
    static void ScheduleRetry();
    static void InvokeCallBack();
    static void StopWaits();
    static engine::Routine RetryWait();
    static engine::Routine WatchForTimeout(unsigned request);

    static inline ATTState _currentATTState = ATTState::NotInitialized;
    static inline bool _isATTProcessing = false;
    static inline int _retryCount = 0;
    static inline engine::RoutineHandle mPendingRetry;   // the running retry wait
    static inline engine::RoutineHandle mTimeoutWatch;   // the running request's answer timeout
    static inline unsigned mRequestSerial = 0;           // answers of older requests are ignored
};

std::string_view ATTStateName(Tracking::ATTState state);
