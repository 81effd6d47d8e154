/*
 * Holds events until the dependency answer marks Firebase ready, then sends what was held and lets
 * later events go out directly. There is a queue for each shape of event: a bare name, a name with
 * a map, and a name with a parameter array. Init starts the check, the answer sets the flag and
 * drains the queues, and the tracking calls read that flag under the same mutex to choose between
 * sending and queueing.
 */
#include "sdk/analytics/FirebaseMgr.h"

#include "engine/core/Log.h"
#include "engine/services/Firebase.h"
#include "sdk/core/ZPLog.h"

namespace Zephra::Bundles::Internal::Analytics {

void FirebaseMgr::Init() {
    // The singleton lives for the whole program, and a reset drops pending answers first.
    engine::Firebase::CheckAndFixDependenciesAsync(
        [this](engine::DependencyStatus status) { OnDependencyAnswer(status); });
}

void FirebaseMgr::OnDependencyAnswer(engine::DependencyStatus status) {
    std::lock_guard lock(mMutex);
    if (status != engine::DependencyStatus::Available) {
        engine::Log::Error("Could not resolve all Firebase dependencies: " +
                           std::string(engine::DependencyStatusName(status)));
        return;
    }
    // The app is created before the flag is set and the queues are drained, so no event from this
    // class is logged ahead of it.
    engine::Firebase::CreateDefaultApp();
    ZPLog::Log(TAG, "Initializing Firebase");
    mIsInit = true;
    DrainLocked();
}

// Order is kept within a queue but not between queues: bare names go first, then map events, then
// parameter events, whenever they were queued.
void FirebaseMgr::DrainLocked() {
    std::vector<std::string> names = std::move(mStoredEvent);
    std::vector<ComplexEvent> complex = std::move(mStoredComplexEvent);
    std::vector<ParameterEvent> withParameters = std::move(mStoredParameterEvent);
    mStoredEvent.clear();
    mStoredComplexEvent.clear();
    mStoredParameterEvent.clear();
    for (const std::string& name : names) SendLocked(name, nullptr);
    for (const auto& [name, map] : complex) SendLocked(name, &map);
    for (const auto& [name, parameters] : withParameters) engine::Firebase::LogEvent(name, parameters);
}

void FirebaseMgr::SendLocked(std::string_view name, const EventProperties* map) {
    if (!map) {
        engine::Firebase::LogEvent(name);
        return;
    }
    // Each entry becomes an event of its own under the same name: "Shop" with a=1 and b=true logs
    // a as "1", then b as "True". An empty map logs nothing.
    for (const auto& [key, value] : *map) engine::Firebase::LogEvent(name, key, value.Text());
}

void FirebaseMgr::TrackEvent(std::string_view name, const EventProperties* map) {
    std::lock_guard lock(mMutex);
    if (mIsInit) {
        SendLocked(name, map);
        return;
    }
    if (map) mStoredComplexEvent.emplace_back(std::string(name), *map);
    else mStoredEvent.emplace_back(name);
}

void FirebaseMgr::Log_Event(std::string_view name, std::optional<std::string> param, EventValue obj) {
    if (param && !obj.IsNull()) {
        EventProperties map{{std::move(*param), std::move(obj)}};
        TrackEvent(name, &map);
        return;
    }
    TrackEvent(name, nullptr);
}

void FirebaseMgr::Log_Event_2(std::string_view name, const engine::ServiceParameters* parameters) {
    bool hasParameters = parameters && !parameters->empty();
    {
        // The inner scope releases the lock before the TrackEvent call at the end. That call locks
        // mMutex again, and std::mutex is not recursive, so still holding it there would deadlock.
        std::lock_guard lock(mMutex);
        if (!mIsInit) {
            if (hasParameters) mStoredParameterEvent.emplace_back(std::string(name), *parameters);
            else mStoredEvent.emplace_back(name);
            return;
        }
        if (hasParameters) {
            engine::Firebase::LogEvent(name, *parameters);
            return;
        }
    }
    // Reached when Firebase is ready and there are no parameters; TrackEvent checks the flag again
    // under its own lock.
    TrackEvent(name, nullptr);
}

bool FirebaseMgr::isInit() const {
    std::lock_guard lock(mMutex);
    return mIsInit;
}

// The copy is made under the lock, so the caller can read it while the worker drains the real
// queue.
std::vector<std::string> FirebaseMgr::storedEvent() const {
    std::lock_guard lock(mMutex);
    return mStoredEvent;
}

std::vector<FirebaseMgr::ComplexEvent> FirebaseMgr::storedComplexEvent() const {
    std::lock_guard lock(mMutex);
    return mStoredComplexEvent;
}

std::vector<FirebaseMgr::ParameterEvent> FirebaseMgr::storedParameterEvent() const {
    std::lock_guard lock(mMutex);
    return mStoredParameterEvent;
}

void FirebaseMgr::ResetState() {
    std::lock_guard lock(mMutex);
    mIsInit = false;
    mStoredEvent.clear();
    mStoredComplexEvent.clear();
    mStoredParameterEvent.clear();
}

} // namespace Zephra::Bundles::Internal::Analytics
