/*
 * Turns the game's calls into analytics events. Progression and design events go to GameAnalytics
 * from here, while Facebook, Firebase and Singular calls are forwarded to their managers. A
 * started or finished game sends two things: the progression event, then a design event whose name
 * joins the level and the extra values with colons. GameAnalytics has its own start, apart from
 * the one for the other three services. The stored settings copy is shared through Settings() and
 * lasts until it is replaced or reset.
 */
#include "sdk/analytics/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Firebase.h"
#include "engine/services/GameAnalytics.h"
#include "sdk/analytics/FBMgr.h"
#include "sdk/analytics/FirebaseMgr.h"
#include "sdk/analytics/SDKBundle.h"
#include "sdk/analytics/SingularMgr.h"
#include "sdk/core/SDKBundleSettings.h"
#include "sdk/core/ZPLog.h"

#include <fmt/format.h>

#include <memory>

namespace Zephra::Bundles::Internal::Analytics {
namespace {

constexpr const char* kBundleTag = "ZPSDKBundle";

// The function-local static is built on first use, so it is ready whichever code asks first. The
// pointer stays null until Initialize fills it.
std::unique_ptr<SDKBundleSettings>& StoredSettings() {
    static std::unique_ptr<SDKBundleSettings> settings;
    return settings;
}

void SendDesign(const std::string& name) { engine::GameAnalytics::NewDesignEvent(name); }

void LogSent(std::string_view name) {
    // Reused between events, so a steady stream of them takes nothing from the heap.
    thread_local std::string message;
    message.assign("Sending event ").append(name).append(" to GameAnalytics");
    ZPLog::Log(AnalyticsManager::TAG, message);
}

// The level, as text, is the first progression part, and the other two parts go out empty;
// progression02 and progression03 travel in the design event alone. Level 5 with "easy" and a null
// gives progression "5" and the design event "Game_Started:5:easy".
void TrackProgression(engine::GAProgressionStatus status, std::string_view customEvent, int level,
                      const EventValue& progression02, const EventValue& progression03,
                      const EventProperties* customFields, bool mergeFields) {
    std::string first = std::to_string(level);
    if (customFields) {
        // The event gets a pointer to this local list, which stays alive until the call returns.
        engine::ServiceParameters fields = customFields->ToParameters();
        engine::GameAnalytics::NewProgressionEvent(status, first, {}, {}, &fields, mergeFields);
    } else {
        engine::GameAnalytics::NewProgressionEvent(status, first, {}, {}, nullptr, mergeFields);
    }
    AnalyticsManager::TrackCustomEvent(customEvent, EventValues{level, progression02, progression03});
}

} // namespace

// The pointer leads into the stored copy, so the next Initialize or ResetState leaves it dangling;
// ask again instead of keeping it.
const SDKBundleSettings* AnalyticsManager::Settings() { return StoredSettings().get(); }

void AnalyticsManager::Initialize(const SDKBundleSettings& settings, bool /*consent*/) {
    // Stored before the managers start, so Settings() already answers with the new values while
    // they run. The copy also frees the caller from keeping its object alive.
    StoredSettings() = std::make_unique<SDKBundleSettings>(settings);
    FirebaseMgr::Instance().Init();
    ZPLog::Log(kBundleTag, "Initializing FirebaseMgr");
    FBMgr::Instance().Init();
    ZPLog::Log(kBundleTag, "Initializing Facebook");
    SingularMgr::Instance().Init();
    ZPLog::Log(kBundleTag, "Initializing Singular");
}

void AnalyticsManager::InstantiateGameAnalytics() {
    engine::Scene* scene = engine::Scene::Current();
    // With no current scene the object step is skipped, but the SDK is still initialised below. An
    // object already in the scene is reused and renamed, so a second one is not made.
    if (scene) {
        if (engine::GameAnalytics* found = scene->FindObjectOfType<engine::GameAnalytics>())
            found->gameObject().SetName("GameAnalytics");
        else
            scene->CreateObject("GameAnalytics").AddComponent<engine::GameAnalytics>();
    }
    SDKBundle::BeforeGameAnalyticsInitialize();
    engine::GameAnalytics::Initialize();
    ZPLog::Log(kBundleTag, "Initializing GameAnalytics");
}

void AnalyticsManager::OnApplicationResume() {
    // isInit turns true in Facebook's callback, so a resume that arrives earlier does not start a
    // second initialisation.
    if (FBMgr::Instance().isInit) FBMgr::Instance().Init();
}

void AnalyticsManager::SetGABuildNumber(std::string_view buildNumner) {
    ZPLog::Log(kBundleTag, "SetGABuildNumber: " + std::string(buildNumner));
    engine::GameAnalytics::SetBuildAllPlatforms(std::string(buildNumner));
}

void AnalyticsManager::TrackGameStarted(int level, const EventValue& progression02, const EventValue& progression03,
                                        const EventProperties* customFields, bool mergeFields) {
    TrackProgression(engine::GAProgressionStatus::Start, "Game_Started", level, progression02, progression03,
                     customFields, mergeFields);
}

void AnalyticsManager::TrackGameFinished(bool levelComplete, int level, const EventValue& progression02,
                                         const EventValue& progression03, const EventProperties* customFields,
                                         bool mergeFields) {
    // One flag picks both the status and the event name, so the two agree: false at level 3 gives
    // Fail and a name beginning "Game_Failed:3".
    TrackProgression(levelComplete ? engine::GAProgressionStatus::Complete : engine::GAProgressionStatus::Fail,
                     levelComplete ? "Game_Success" : "Game_Failed", level, progression02, progression03,
                     customFields, mergeFields);
}

void AnalyticsManager::TrackCustomEvent(std::string_view eventName, std::span<const EventValue> values) {
    thread_local std::string name;  // reused between events
    name.assign(eventName);
    // append returns the same string, so the colon and the value land in `name` together. A null
    // is skipped along with its colon, which moves later values forward: 3, null, "x" gives
    // "name:3:x".
    for (const EventValue& value : values)
        if (!value.IsNull()) value.AppendText(name.append(":"));
    SendDesign(name);
    LogSent(name);
}

void AnalyticsManager::TrackCustomEvent(std::string_view eventName, const EventProperties* map) {
    std::string last(eventName);
    if (map) {
        // Each entry overwrites `last`, so the log line after the loop shows the final event
        // alone. "Shop" with a=1 and b=true sends "Shop:a:1" and "Shop:b:True"; an empty map sends
        // no event.
        for (const auto& [key, value] : *map) {
            last = fmt::format("{}:{}:{}", eventName, key, value.Text());
            SendDesign(last);
        }
    } else {
        SendDesign(last);
    }
    LogSent(last);
}

void AnalyticsManager::TrackFaceBookCustomEvent(std::string_view eventName, const EventProperties* map) {
    FBMgr::Instance().TrackEvent(eventName, map);
}

void AnalyticsManager::TrackFaceBookCustomEvent(std::string_view eventName, std::optional<std::string> param,
                                                EventValue obj) {
    FBMgr::Instance().Log_Event(eventName, std::move(param), std::move(obj));
}

void AnalyticsManager::TrackFireBaseCustomEvent(std::string_view eventName, std::optional<std::string> param,
                                                EventValue obj) {
    FirebaseMgr::Instance().Log_Event(eventName, std::move(param), std::move(obj));
}

void AnalyticsManager::TrackSingularCustomEvent(std::string_view eventName, const EventProperties* map) {
    if (map) SingularMgr::Instance().LogEvent(eventName, *map);
    else SingularMgr::Instance().LogEvent(eventName);
}

void AnalyticsManager::Shutdown() { engine::Firebase::Shutdown(); }

void AnalyticsManager::ResetState() {
    // Must come before FirebaseMgr is reset, because a pending dependency answer would call into
    // that manager, and its reset requires that none is pending.
    engine::Firebase::Shutdown();
    StoredSettings().reset();
    FirebaseMgr::Instance().ResetState();
    FBMgr::Instance().ResetState();
}

} // namespace Zephra::Bundles::Internal::Analytics
