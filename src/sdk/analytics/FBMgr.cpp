/*
 * Sends Facebook app events once the SDK is up and holds them in two lists until then, one for
 * bare names and one for names with a map. The tracking calls all meet in TrackEvent, which asks
 * the SDK itself, not isInit, whether to send or queue. The initialisation callback empties both
 * lists.
 */
#include "sdk/analytics/FBMgr.h"

#include "engine/core/Time.h"
#include "engine/services/Facebook.h"
#include "sdk/core/ZPLog.h"

namespace Zephra::Bundles::Internal::Analytics {

void FBMgr::Init() {
    if (engine::Facebook::IsInitialized()) {
        engine::Facebook::SetAutoLogAppEventsEnabled(false);
        engine::Facebook::ActivateApp();
        return;
    }
    engine::Facebook::Init([] { Instance().OnInitComplete(); }, &FBMgr::OnHideGame);
}

void FBMgr::OnInitComplete() {
    // Set ahead of the success check, so a later resume calls Init again even after a failure. The
    // queued events are kept in that case.
    isInit = true;
    if (!engine::Facebook::IsInitialized()) {
        ZPLog::LogE(TAG, "Failed to initialize the Facebook SDK");
        return;
    }
    engine::Facebook::SetAutoLogAppEventsEnabled(false);
    engine::Facebook::ActivateApp();
    // Both lists are moved out and cleared before sending, since a moved-from vector has no
    // promised contents. Bare names go first: a map event queued before a bare one is sent after
    // it.
    std::vector<std::string> names = std::move(storedEvent);
    std::vector<std::pair<std::string, EventProperties>> complex = std::move(storedComplexEvent);
    storedEvent.clear();
    storedComplexEvent.clear();
    for (const std::string& name : names) Send(name, nullptr);
    for (const auto& [name, map] : complex) Send(name, &map);
    ZPLog::Log(TAG, "Initializing Facebook");
}

void FBMgr::OnHideGame(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void FBMgr::Send(std::string_view name, const EventProperties* map) {
    engine::Facebook::LogAppEvent(name, std::nullopt, map ? map->ToParameters() : engine::ServiceParameters{});
}

void FBMgr::TrackEvent(std::string_view name, const EventProperties* map) {
    if (engine::Facebook::IsInitialized()) {
        Send(name, map);
        return;
    }
    if (map) storedComplexEvent.emplace_back(std::string(name), *map);
    else storedEvent.emplace_back(name);
}

void FBMgr::Log_Event(std::string_view name, std::optional<std::string> param, EventValue obj) {
    // If either half is missing, the other is dropped and the bare name is sent.
    if (param && !obj.IsNull()) {
        EventProperties map{{std::move(*param), std::move(obj)}};
        TrackEvent(name, &map);
        return;
    }
    TrackEvent(name, nullptr);
}

void FBMgr::Log_Event_2(std::string_view name, const EventProperties* map) { TrackEvent(name, map); }

void FBMgr::ResetState() {
    isInit = false;
    storedEvent.clear();
    storedComplexEvent.clear();
}

} // namespace Zephra::Bundles::Internal::Analytics
