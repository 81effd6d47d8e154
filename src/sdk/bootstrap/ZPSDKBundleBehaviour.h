#pragma once

#include "engine/core/Component.h"
#include "sdk/core/SDKBundleSettings.h"
#include "sdk/core/ZPLog.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace Zephra::Bundles::Internal {

// Text style of the developer overlay.
struct OverlayStyle {
    int fontSize = 40;
    bool bold = true;
    BundleColor color{0, 1, 0, 1};
};

struct OverlayRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// One text the overlay pass draws.
struct OverlayLabel {
    OverlayRect rect;
    const std::string* text = nullptr;
    const OverlayStyle* style = nullptr;
};

// The SDK bundle's bootstrap, placed at the root of the first scene. On creation it loads the
// bundle settings and runs consent → tracking authorisation → service start, in parallel with
// the game and never waiting for it; a watchdog forces the start when the flow hangs for
// waitCallBackTime seconds. It also samples the frame rate for the developer overlay.
//
// Nothing here stops the game: a missing settings asset leaves the bootstrap idle (without
// analytics), and every failing step is logged and the flow moves on.
class ZPSDKBundleBehaviour : public engine::Component {
public:
    static constexpr const char* TAG = "ZPSDKBundle";

    // The running bootstrap; null before one is created and after it is destroyed.
    static ZPSDKBundleBehaviour* _instance;

    SDKBundleSettings _Settings;
    Internal::ZPLogLevel ZPLogLevel = Internal::ZPLogLevel::DEBUG;
    // Set to false when the service start begins, true when it ends; once set, never again.
    std::optional<bool> _isInitialized;
    bool isWaitCallBack = false;     // the watchdog runs
    float curWaitCallBackTime = 0;   // seconds of game time waited since the flow or consent step began
    float waitCallBackTime = 60;     // the watchdog's limit, seconds
    bool _consentCompleted = false;
    bool _attCompleted = false;
    bool _sdkInitStarted = false;

    // Frame-rate sampling (enableFPS), over updateInterval seconds of unscaled time.
    float fps = 0;
    float frameMS = 0;
    std::string fpsText;
    OverlayStyle gUIStyle;
    float elapsedIntervalTime = 0;
    int intervalFrameCount = 0;
    float updateInterval = 0.5f;

    // False when creation stopped early (no settings, not at the root, a duplicate).
    bool IsActiveBootstrap() const { return mActive; }
    // What the last overlay pass drew (empty unless enableFPS or enableDevMode).
    std::span<const OverlayLabel> OverlayLabels() const { return {mLabels.data(), mLabelCount}; }

    void TryInitSDK();
    void InitSDK();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void InitBaseComponents();
    void StartGDPRFlow();
    void OnConsentCallBack();
    void StartATTFlow();
    void OnTrackCallBack();
    void UpdateWatchdog();
    void ForceInitAfterTimeout();
    void SampleFrameRate();
    void Unsubscribe();

    bool mActive = false;
    std::array<OverlayLabel, 2> mLabels{};
    std::size_t mLabelCount = 0;
};

} // namespace Zephra::Bundles::Internal
