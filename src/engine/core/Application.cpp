/*
 * Translates platforms to and from their option names, and restores the static application and
 * screen settings to their starting values.
 */
#include "engine/core/Application.h"

namespace engine {

std::string_view PlatformOptionName(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::Desktop: return "desktop";
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IPhonePlayer: return "ios";
    }
    return "desktop";
}

// The match is exact and case-sensitive; for an unknown name `out` keeps its value.
bool ParsePlatformOption(std::string_view name, RuntimePlatform& out) {
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android, RuntimePlatform::IPhonePlayer})
        if (PlatformOptionName(p) == name) {
            out = p;
            return true;
        }
    return false;
}

// These values repeat the initializers in the header, so a changed default has to be changed in
// both places.
void Application::Reset() {
    sVersion = GYRELL_VERSION;
    sPlatform = RuntimePlatform::Desktop;
    sTargetFrameRate = -1;
    sFocused = true;
    sPaused = false;
    sHeadless = true;
    sDeveloperConfig = false;
    sQuitRequested = false;
    sPersistentDataPath.clear();
}

void Screen::Reset() {
    sWidth = 540;
    sHeight = 960;
    sRefreshRate = 60;
    sSleepTimeout = kSystemSetting;
    sDpi = 96;
}

} // namespace engine
