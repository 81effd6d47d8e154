/*
 * Plays the tracking prompt from one process-wide state. Configure sets the answers,
 * RequestAuthorization numbers each request and schedules its answer through ServiceCallbacks, and
 * the answer updates the status before it reaches the caller. ResetStandIn moves to a new
 * generation, so answers scheduled earlier are dropped when they fire.
 */
#include "engine/services/TrackingAuthorization.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceCallbacks.h"

#include <stdexcept>

namespace engine {
namespace {

struct TrackingState {
    TrackingStandIn config;
    TrackingStatus status = TrackingStatus::NotDetermined;
    int requests = 0;
    unsigned generation = 0;
};

TrackingState& State() {
    static TrackingState state;
    return state;
}

} // namespace

void TrackingAuthorization::Configure(const TrackingStandIn& config) {
    TrackingState& s = State();
    s.config = config;
    s.status = config.storedStatus;
}

bool TrackingAuthorization::IsAvailable() { return Application::platform() == RuntimePlatform::IPhonePlayer; }
TrackingStatus TrackingAuthorization::Status() { return State().status; }
int TrackingAuthorization::RequestCount() { return State().requests; }

void TrackingAuthorization::RequestAuthorization(std::function<void(TrackingStatus)> onAnswer) {
    if (!IsAvailable()) {
        Log::Warning("tracking authorisation exists on iOS only; no request made");
        return;
    }
    TrackingState& s = State();
    // Thrown before the count goes up, so a request that throws does not appear in RequestCount().
    if (!s.config.requestError.empty()) throw std::runtime_error(s.config.requestError);
    int request = ++s.requests;
    // With failedRequests 2 and unansweredRequests 1, requests 1 and 2 end undecided, request 3
    // returns here without an answer, and request 4 onwards decides.
    if (request > s.config.failedRequests && request <= s.config.failedRequests + s.config.unansweredRequests)
        return;
    bool decides = request > s.config.failedRequests;
    unsigned generation = s.generation;
    ServiceCallbacks::After(s.config.answerSeconds, [generation, decides, answer = std::move(onAnswer)] {
        TrackingState& state = State();
        if (state.generation != generation) return;
        // Set before the callback so that Status() called inside it already gives the new answer.
        // The answer is read from the configuration when the delay ends, not when the request was
        // made.
        if (decides) state.status = state.config.answer;
        if (answer) answer(decides ? state.config.answer : TrackingStatus::NotDetermined);
    });
}

void TrackingAuthorization::ResetStandIn() {
    // The generation must survive the replacement of the state; starting again at 0 could make it
    // match answers that are still pending.
    unsigned generation = State().generation + 1;
    State() = TrackingState{};
    State().generation = generation;
}

} // namespace engine
