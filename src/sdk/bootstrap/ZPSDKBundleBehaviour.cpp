/*
 * Drives the bundle's start-up: consent first, then the tracking permission where it is still
 * undecided, then analytics and ads. Awake checks the settings, registers the instance and opens
 * the consent flow; each callback sets its completion flag and calls TryInitSDK, which lets
 * InitSDK run once both flags are set. Update runs a watchdog that forces the start when callbacks
 * stay away too long. The same behaviour also samples the frame rate, draws the overlay labels and
 * reports a return from the background.
 */
#include "sdk/bootstrap/ZPSDKBundleBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/DevGui.h"
#include "engine/services/StandInSettings.h"
#include "framework/util/Format.h"
#include "framework/util/Rounding.h"
#include "sdk/ads/AdManager.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/ZPSDKTime.h"
#include "sdk/bootstrap/Tracking.h"
#include "sdk/gdpr/ConsentMgr.h"
#include "sdk/tools/ZPCoDelegator.h"

#include <fmt/format.h>

#include <exception>

namespace Zephra::Bundles::Internal {
namespace {

using Analytics::AnalyticsManager;
using GDPR::ConsentMgr;

// Lives at namespace scope because the overlay labels keep a pointer to it, not a copy.
const std::string kDevTestText = "Dev Test";

const char* Bool(bool value) { return value ? "True" : "False"; }

std::string Message(const std::exception& e) { return e.what(); }

} // namespace

ZPSDKBundleBehaviour* ZPSDKBundleBehaviour::_instance = nullptr;

// Each early return leaves mActive unset, so Start, Update, OnGUI and OnApplicationPause do
// nothing for an object that is misplaced, lacks settings or is a duplicate.
void ZPSDKBundleBehaviour::Awake() {
    if (transform().parent()) {
        engine::Log::Error("ZPSDKBundle has to be placed at the root level of the scene.");
        return;
    }
    std::optional<SDKBundleSettings> settings = SDKBundleSettings::Load();
    if (!settings) {
        engine::Log::Error("Can't find ZPSDKBundle Settings file.");
        return;
    }
    _Settings = std::move(*settings);
    // The first instance wins. When the duplicate is destroyed, OnDestroy sees that it is not the
    // registered one and leaves the live bundle alone.
    if (_instance && _instance != this) {
        ZPLog::LogW(TAG, "检测到重复的ZPSDKBundle实例，销毁当前对象");
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    mActive = true;
    // The desktop stand-ins answer as the settings say, before anything asks them.
    engine::ServiceStandIns::Apply(_Settings.desktopServices);
    try {
        InitBaseComponents();
        ZPLog::Log(TAG, "ZPSDKBundle初始化开始");
    } catch (const std::exception&) {
        // Logged by the base components; the engine's creation hook must not throw.
    }
}

void ZPSDKBundleBehaviour::InitBaseComponents() {
    try {
        // The routine host comes first, since the tracking request started later in the flow runs
        // its waits on it.
        gameObject().scene().CreateObject("CoDelegator").AddComponent<ZPCoDelegator>();
        ZPSDKTime::Instance();
        // The game has a single scene, so the bundle's objects need nothing to outlive a scene
        // change.
        gUIStyle = OverlayStyle{};
        ZPLog::Initialize(ZPLogLevel);
        ZPLog::Log(TAG, "基础组件初始化完成");
        // Last, because the consent callback may go on to the later stages, which rely on the
        // host, the clock and the log set up above.
        StartGDPRFlow();
    } catch (const std::exception& e) {
        ZPLog::LogE(TAG, "基础组件初始化失败: " + Message(e));
        // Passed on after logging; Awake catches it so that it does not reach the engine.
        throw;
    }
}

// Creates the GameAnalytics side apart from InitSDK, without waiting for consent or tracking. A
// standard exception is only logged, so the rest of the flow goes on.
void ZPSDKBundleBehaviour::Start() {
    if (!mActive) return;
    try {
        AnalyticsManager::InstantiateGameAnalytics();
    } catch (const std::exception& e) {
        ZPLog::LogE(TAG, "GameAnalytics: " + Message(e));
    }
}

void ZPSDKBundleBehaviour::StartGDPRFlow() {
    // The watchdog is armed before consent is asked for, so it also covers a callback that never
    // comes.
    isWaitCallBack = true;
    curWaitCallBackTime = 0;
    try {
        ZPLog::Log(TAG, "开始GDPR/UMP初始化流程");
        // Subscribed before Init, so an answer raised during Init is not missed.
        ConsentMgr::Instance().ConsentCallBackEvent.Subscribe(this, &ZPSDKBundleBehaviour::OnConsentCallBack);
        ConsentMgr::Instance().Init();
    } catch (const std::exception& e) {
        ZPLog::LogE(TAG, "GDPR流程启动失败: " + Message(e));
        _consentCompleted = true;
        TryInitSDK();
    }
}

void ZPSDKBundleBehaviour::OnConsentCallBack() {
    try {
        ZPLog::Log(TAG, "收到GDPR/UMP回调");
        // Restarts the watchdog's clock, giving the tracking step a full waiting time of its own
        // instead of what consent left over.
        curWaitCallBackTime = 0;
        _consentCompleted = true;
        // Consent is handled once; a later raise of the event must not start the tracking step
        // again.
        ConsentMgr::Instance().ConsentCallBackEvent.Unsubscribe(this, &ZPSDKBundleBehaviour::OnConsentCallBack);
        // True only while the user has not decided yet. With a decision already made, or on a
        // platform that does not ask, the step is marked done at once.
        if (Tracking::TryIsAdvertisingTracking()) {
            ZPLog::Log(TAG, "需要ATT权限，开始ATT请求流程");
            StartATTFlow();
        } else {
            ZPLog::Log(TAG, "无需ATT请求，直接初始化SDK");
            _attCompleted = true;
            TryInitSDK();
        }
    } catch (const std::exception& e) {
        ZPLog::LogE(TAG, "GDPR回调处理异常: " + Message(e));
        _consentCompleted = true;
        _attCompleted = true;
        TryInitSDK();
    }
}

void ZPSDKBundleBehaviour::StartATTFlow() {
    try {
        // Subscribing comes first because the request can end, and raise the event, before the
        // call returns.
        Tracking::callBackEvent.Subscribe(this, &ZPSDKBundleBehaviour::OnTrackCallBack);
        Tracking::TryRequestTrackingSafe();
        ZPLog::Log(TAG, "ATT请求已发起");
    } catch (const std::exception& e) {
        ZPLog::LogE(TAG, "ATT流程启动失败: " + Message(e));
        // A request that cannot be made counts as finished: a missing tracking answer must not
        // keep the SDK from starting.
        _attCompleted = true;
        TryInitSDK();
    }
}

// Any end of the request opens the gate, Failed and Timeout included; the state is only logged
// here.
void ZPSDKBundleBehaviour::OnTrackCallBack() {
    try {
        ZPLog::Log(TAG, fmt::format("收到ATT回调，当前ATT状态: {}", ATTStateName(Tracking::CurrentATTState())));
        _attCompleted = true;
        Tracking::callBackEvent.Unsubscribe(this, &ZPSDKBundleBehaviour::OnTrackCallBack);
        TryInitSDK();
    } catch (const std::exception& e) {
        ZPLog::LogE(TAG, "ATT回调处理异常: " + Message(e));
        _attCompleted = true;
        TryInitSDK();
    }
}

// The gate in front of InitSDK, called whenever a step completes. It returns without effect until
// both flags are set, and _sdkInitStarted turns away calls that arrive while InitSDK is still at
// work.
void ZPSDKBundleBehaviour::TryInitSDK() {
    if (_isInitialized) {
        ZPLog::Log(TAG, "SDK已经初始化过，跳过重复初始化");
        return;
    }
    if (_sdkInitStarted) {
        ZPLog::Log(TAG, "SDK初始化已经开始，跳过重复调用");
        return;
    }
    if (!_consentCompleted) {
        ZPLog::Log(TAG, "GDPR/UMP未完成，延迟SDK初始化");
        return;
    }
    if (!_attCompleted) {
        ZPLog::Log(TAG, "ATT流程未完成，延迟SDK初始化");
        return;
    }
    ZPLog::Log(TAG, "所有前置条件满足，开始初始化SDK");
    InitSDK();
}

void ZPSDKBundleBehaviour::InitSDK() {
    if (_isInitialized) {
        ZPLog::LogW(TAG, "SDK已初始化，避免重复初始化");
        return;
    }
    _sdkInitStarted = true;
    _isInitialized = false;
    // The start is under way, so the watchdog has nothing left to wait for.
    isWaitCallBack = false;
    try {
        ZPLog::Log(TAG, "=== 开始SDK核心初始化 ===");
        ZPLog::Log(TAG, "正在初始化Analytics...");
        // Analytics goes before ads; if it throws, the ads are not started.
        AnalyticsManager::Initialize(_Settings, true);
        ZPLog::Log(TAG, "Analytics初始化完成");
        ZPLog::Log(TAG, "正在初始化Ads...");
        AdManager::Instance()->Init(_Settings);
        ZPLog::Log(TAG, "Ads初始化完成");
        _isInitialized = true;
        ZPLog::Log(TAG, "=== SDK初始化完成 ===");
    } catch (const std::exception& e) {
        // _isInitialized stays set (false): no later call starts the services again.
        ZPLog::LogE(TAG, "SDK初始化失败: " + Message(e));
        _isInitialized = false;
        _sdkInitStarted = false;
        throw;
    }
}

void ZPSDKBundleBehaviour::Update() {
    if (!mActive) return;
    UpdateWatchdog();
    SampleFrameRate();
}

void ZPSDKBundleBehaviour::UpdateWatchdog() {
    if (!isWaitCallBack) return;
    // This is game time, so a time scale of zero holds the watchdog still, while the waits in
    // Tracking go on in real time.
    curWaitCallBackTime += engine::Time::deltaTime();
    // The game's text form: one decimal, an exact half rounded away from zero (40.25 → "40.3").
    if (curWaitCallBackTime > 30 && static_cast<int>(curWaitCallBackTime) % 10 == 0)
        ZPLog::Log(TAG, ::Format("等待回调中... GDPR: {0}, ATT: {1}, ATT状态: {2}, 已等待: {3:F1}秒",
                                 Bool(_consentCompleted), Bool(_attCompleted),
                                 ATTStateName(Tracking::CurrentATTState()), curWaitCallBackTime));
    if (curWaitCallBackTime < waitCallBackTime) return;
    try {
        ForceInitAfterTimeout();
    } catch (const std::exception& e) {
        ZPLog::LogE(TAG, "超时处理异常: " + Message(e));
    }
}

void ZPSDKBundleBehaviour::ForceInitAfterTimeout() {
    ZPLog::LogW(TAG, ::Format("等待回调超时({0}秒)，执行强制初始化", waitCallBackTime));
    // Only a request still in progress is ended by force. That raises the tracking callback, which
    // runs OnTrackCallBack and TryInitSDK before ForceCompleteATT returns. If consent had already
    // arrived, the SDK starts inside that call.
    if (!_attCompleted && Tracking::CurrentATTState() == Tracking::ATTState::Requesting) {
        ZPLog::LogW(TAG, "强制完成ATT流程");
        Tracking::ForceCompleteATT();
    }
    // Disarmed before InitSDK, so a start that throws is not forced again in the next frame.
    isWaitCallBack = false;
    curWaitCallBackTime = 0;
    _consentCompleted = true;
    _attCompleted = true;
    ZPLog::LogW(TAG, "超时强制初始化SDK");
    // Called directly, past the gate. When the forced callback above has already finished the
    // start, _isInitialized makes this return with a warning.
    InitSDK();
}

// Averages over an interval rather than a single frame: 30 frames in 0.5 seconds give 60.00 FPS
// and 16.67 ms. Unscaled time keeps the figure right when the game is slowed or paused.
void ZPSDKBundleBehaviour::SampleFrameRate() {
    if (!_Settings.enableFPS) return;
    ++intervalFrameCount;
    elapsedIntervalTime += engine::Time::unscaledDeltaTime();
    // The frame was counted above, so the division by intervalFrameCount never meets zero.
    if (elapsedIntervalTime < updateInterval) return;
    fps = static_cast<float>(RoundHalfEven(intervalFrameCount / static_cast<double>(elapsedIntervalTime), 2));
    frameMS = static_cast<float>(RoundHalfEven(elapsedIntervalTime * 1000.0 / intervalFrameCount, 2));
    intervalFrameCount = 0;
    elapsedIntervalTime = 0;
    fpsText = fmt::format("FPS: {:.2f} ({:.2f} ms)", fps, frameMS);
}

void ZPSDKBundleBehaviour::OnGUI() {
    // Emptied first, so that after an early return no labels of the previous pass remain.
    mLabelCount = 0;
    if (!mActive || !(_Settings.enableFPS || _Settings.enableDevMode)) return;
    // Drawn in the overlay pass; plain text until the developer overlay has a text renderer.
    mLabels[0] = OverlayLabel{{40, 0, 200, 100}, &fpsText, &gUIStyle};
    mLabels[1] = OverlayLabel{{40, 60, 200, 100}, &kDevTestText, &gUIStyle};
    mLabelCount = mLabels.size();
    // The developer configuration draws them over the game.
    for (const OverlayLabel& label : OverlayLabels()) {
        const BundleColor& c = label.style->color;
        engine::DevGui::Label({label.rect.x, label.rect.y, label.rect.width, label.rect.height}, *label.text,
                              {c.r, c.g, c.b, c.a}, static_cast<float>(label.style->fontSize));
    }
}

void ZPSDKBundleBehaviour::OnApplicationPause(bool paused) {
    // Only the return to the foreground is reported; going to the background does nothing.
    if (!mActive || paused) return;
    try {
        ZPLog::Log(TAG, "应用恢复前台，触发Analytics恢复事件");
        AnalyticsManager::OnApplicationResume();
    } catch (const std::exception& e) {
        ZPLog::LogE(TAG, "Analytics: " + Message(e));
    }
}

// The object can be destroyed at any stage of the flow, so both events are released without asking
// which one still holds it.
void ZPSDKBundleBehaviour::Unsubscribe() {
    ConsentMgr::Instance().ConsentCallBackEvent.Unsubscribe(this, &ZPSDKBundleBehaviour::OnConsentCallBack);
    Tracking::callBackEvent.Unsubscribe(this, &ZPSDKBundleBehaviour::OnTrackCallBack);
}

void ZPSDKBundleBehaviour::OnDestroy() {
    if (_instance != this) return;
    _instance = nullptr;
    // Before the shutdown, so neither event can call into an object that is being destroyed.
    Unsubscribe();
    // Firebase's worker is joined here, with the scene, so no thread outlives the runtime.
    AnalyticsManager::Shutdown();
}

} // namespace Zephra::Bundles::Internal
