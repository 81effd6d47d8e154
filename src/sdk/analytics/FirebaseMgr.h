#pragma once

#include "engine/services/ServiceTypes.h"
#include "sdk/analytics/EventValue.h"
#include "sdk/tools/Singleton.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zephra::Bundles::Internal::Analytics {

// Sends the bundle's events to Firebase, queueing them until Firebase is ready.
//
// Firebase becomes ready when its dependency check answers, on a worker thread, while the main
// thread may be sending. One lock covers the ready flag and the queues, and the answer drains
// the queues while holding it: an event sent meanwhile either lands in a queue before the
// drain takes it, or waits for the lock and then finds Firebase ready and goes out directly,
// after everything queued before it. Nothing is lost or sent twice, and the order holds.
//
// Called on the main thread; OnDependencyAnswer runs on Firebase's worker.
class FirebaseMgr : public Singleton<FirebaseMgr> {
public:
    static constexpr const char* TAG = "[Firebase]";

    using ComplexEvent = std::pair<std::string, EventProperties>;
    using ParameterEvent = std::pair<std::string, engine::ServiceParameters>;

    // Starts the dependency check.
    void Init();
    // Ready: one Firebase event per map entry (value as text), or one bare event without a map.
    // Not ready: queued as it is.
    void TrackEvent(std::string_view name, const EventProperties* map);
    // A one-entry map when both `param` and `obj` are given, else none.
    void Log_Event(std::string_view name, std::optional<std::string> param, EventValue obj);
    // Ready: a non-empty parameter array as one event; an empty or missing one as a bare event.
    // Not ready: queued with its parameters, or by name alone.
    void Log_Event_2(std::string_view name, const engine::ServiceParameters* parameters);

    // The check's answer (worker thread): ready and the queues sent when available, else an
    // error and Firebase stays not ready, keeping what it queued.
    void OnDependencyAnswer(engine::DependencyStatus status);

    bool isInit() const;
    // Copies of the queues (tests).
    std::vector<std::string> storedEvent() const;
    std::vector<ComplexEvent> storedComplexEvent() const;
    std::vector<ParameterEvent> storedParameterEvent() const;

    // Not ready, queues empty. Call only once no dependency check is pending.
    void ResetState();

private:
    // Both with mMutex held.
    void SendLocked(std::string_view name, const EventProperties* map);
    void DrainLocked();

    mutable std::mutex mMutex;
    bool mIsInit = false;
    std::vector<std::string> mStoredEvent;
    std::vector<ComplexEvent> mStoredComplexEvent;
    std::vector<ParameterEvent> mStoredParameterEvent;
};

} // namespace Zephra::Bundles::Internal::Analytics
