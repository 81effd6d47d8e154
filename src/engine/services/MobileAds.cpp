#include "engine/services/MobileAds.h"

#include <stdexcept>

namespace engine {
namespace {

struct MobileAdsState {
    MobileAdsStandIn config;
    bool initialized = false;
    bool pauseOnBackground = false;
    bool eventsOnMainThread = false;
};

MobileAdsState& State() {
    static MobileAdsState state;
    return state;
}

} // namespace

void MobileAds::Configure(const MobileAdsStandIn& config) { State().config = config; }

void MobileAds::Initialize(const std::function<void()>& onInitialized) {
    MobileAdsState& s = State();
    // Configure must run first for the error to count. The throw comes before the flag is set, so
    // a failed start does not mark the SDK initialised.
    if (!s.config.initError.empty()) throw std::runtime_error(s.config.initError);
    // Set before the callback, which therefore already sees IsInitialized() as true.
    s.initialized = true;
    if (onInitialized) onInitialized();
}

bool MobileAds::IsInitialized() { return State().initialized; }
void MobileAds::SetiOSAppPauseOnBackground(bool pause) { State().pauseOnBackground = pause; }
bool MobileAds::iOSAppPauseOnBackground() { return State().pauseOnBackground; }
void MobileAds::SetRaiseAdEventsOnMainThread(bool onMainThread) { State().eventsOnMainThread = onMainThread; }
bool MobileAds::RaiseAdEventsOnMainThread() { return State().eventsOnMainThread; }
// The configuration goes too, so a configured failure must be set again.
void MobileAds::ResetStandIn() { State() = MobileAdsState{}; }

} // namespace engine
