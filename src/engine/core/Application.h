#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { Desktop, Android, IPhonePlayer };

// "desktop", "android" or "ios": the names the command line uses.
std::string_view PlatformOptionName(RuntimePlatform platform);
bool ParsePlatformOption(std::string_view name, RuntimePlatform& out);

// What the game knows of the running application. The runtime fills it at start.
class Application {
public:
    static const std::string& version() { return sVersion; }
    static void SetVersion(std::string version) { sVersion = std::move(version); }
    static RuntimePlatform platform() { return sPlatform; }
    static void SetPlatform(RuntimePlatform platform) { sPlatform = platform; }
    static bool isMobilePlatform() { return sPlatform != RuntimePlatform::Desktop; }

    // Frames per second the runtime paces a windowed game to; -1 means the platform default.
    static int targetFrameRate() { return sTargetFrameRate; }
    static void SetTargetFrameRate(int fps) { sTargetFrameRate = fps; }
    static bool isFocused() { return sFocused; }
    static void SetFocused(bool focused) { sFocused = focused; }
    static bool isPaused() { return sPaused; }
    static void SetPaused(bool paused) { sPaused = paused; }
    static bool isHeadless() { return sHeadless; }
    static void SetHeadless(bool headless) { sHeadless = headless; }
    // The developer configuration: the developer overlay and tools are on.
    static bool isDeveloperConfig() { return sDeveloperConfig; }
    static void SetDeveloperConfig(bool on) { sDeveloperConfig = on; }

    // The save folder.
    static const std::string& persistentDataPath() { return sPersistentDataPath; }
    static void SetPersistentDataPath(std::string path) { sPersistentDataPath = std::move(path); }

    // Ends the run after the current frame (quit notification, save, exit 0).
    static void Quit() { sQuitRequested = true; }
    static bool isQuitRequested() { return sQuitRequested; }
    static void ClearQuitRequest() { sQuitRequested = false; }

    // Back to the values of a fresh start (tests).
    static void Reset();

private:
    static inline std::string sVersion = GYRELL_VERSION;
    static inline RuntimePlatform sPlatform = RuntimePlatform::Desktop;
    static inline int sTargetFrameRate = -1;
    static inline bool sFocused = true;
    static inline bool sPaused = false;
    static inline bool sHeadless = true;
    static inline bool sDeveloperConfig = false;
    static inline bool sQuitRequested = false;
    static inline std::string sPersistentDataPath;
};

// The display the game runs on.
class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static int width() { return sWidth; }
    static int height() { return sHeight; }
    static void SetSize(int width, int height) {
        sWidth = width;
        sHeight = height;
    }
    // Refresh rate of the current resolution, in Hz.
    static int refreshRate() { return sRefreshRate; }
    static void SetRefreshRate(int hz) { sRefreshRate = hz; }
    static int sleepTimeout() { return sSleepTimeout; }
    static void SetSleepTimeout(int timeout) { sSleepTimeout = timeout; }
    static float dpi() { return sDpi; }
    static void SetDpi(float dpi) { sDpi = dpi; }

    static void Reset();

private:
    static inline int sWidth = 540;
    static inline int sHeight = 960;
    static inline int sRefreshRate = 60;
    static inline int sSleepTimeout = kSystemSetting;
    static inline float sDpi = 96;
};

} // namespace engine
