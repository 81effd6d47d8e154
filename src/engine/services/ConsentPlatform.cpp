/*
 * Plays out a consent flow from configured answers, with one process-wide state shared by both
 * classes. Configure seeds the status, a successful update replaces it, and the form, shown only
 * while the status is Required, replaces it again. Update and the form both reply through Answer,
 * and their callbacks read the configured outcome when the reply runs, not when it was asked for.
 */
#include "engine/services/ConsentPlatform.h"

#include "engine/services/ServiceCallbacks.h"

namespace engine {
namespace {

struct ConsentState {
    ConsentStandIn config;
    ConsentStatus status = ConsentStatus::Unknown;
    std::optional<ConsentRequestParameters> lastRequest;
    int updates = 0;
    int formsShown = 0;
    unsigned generation = 0;  // answers asked for before a reset are dropped
};

ConsentState& State() {
    static ConsentState state;
    return state;
}

// Answers after `seconds` unless the stand-in was reset in between.
void Answer(double seconds, std::function<void()> answer) {
    // Captured by value when asking: a reply asked for in generation 0 finds 1 after a reset and
    // is skipped.
    unsigned generation = State().generation;
    ServiceCallbacks::After(seconds, [generation, answer = std::move(answer)] {
        if (State().generation == generation) answer();
    });
}

} // namespace

void ConsentInformation::Configure(const ConsentStandIn& config) {
    ConsentState& s = State();
    s.config = config;
    s.status = config.storedStatus;
}

ConsentStatus ConsentInformation::consentStatus() { return State().status; }

bool ConsentInformation::CanRequestAds() {
    ConsentStatus status = State().status;
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

void ConsentInformation::Reset() { State().status = ConsentStatus::Unknown; }

void ConsentInformation::Update(const ConsentRequestParameters& parameters, ConsentAnswer onAnswer) {
    ConsentState& s = State();
    s.lastRequest = parameters;
    ++s.updates;
    Answer(s.config.updateSeconds, [answer = std::move(onAnswer)] {
        ConsentState& state = State();
        // A configured error leaves the status untouched, so consent obtained earlier still lets
        // CanRequestAds return true.
        if (!state.config.updateError.empty()) {
            if (answer) answer(FormError{1, state.config.updateError});
            return;
        }
        // Set before the callback runs, so a caller that shows the form from it already sees the
        // new status.
        state.status = state.config.updateStatus;
        if (answer) answer(std::nullopt);
    });
}

const std::optional<ConsentRequestParameters>& ConsentInformation::LastRequest() { return State().lastRequest; }
int ConsentInformation::UpdateCount() { return State().updates; }

void ConsentInformation::ResetStandIn() {
    // Carried across the wipe; restarting at 0 would let replies from before the reset match
    // again.
    unsigned generation = State().generation + 1;
    State() = ConsentState{};
    State().generation = generation;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(ConsentAnswer onAnswer) {
    ConsentState& s = State();
    if (s.status != ConsentStatus::Required) {
        Answer(0, [answer = std::move(onAnswer)] {
            if (answer) answer(std::nullopt);
        });
        return;
    }
    ++s.formsShown;
    Answer(s.config.formSeconds, [answer = std::move(onAnswer)] {
        ConsentState& state = State();
        if (!state.config.formError.empty()) {
            if (answer) answer(FormError{2, state.config.formError});
            return;
        }
        state.status = state.config.formStatus;
        if (answer) answer(std::nullopt);
    });
}

int ConsentForm::ShownCount() { return State().formsShown; }

} // namespace engine
