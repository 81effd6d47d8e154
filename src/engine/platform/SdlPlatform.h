#pragma once

#include "engine/platform/Platform.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

class DevOverlay;
class Renderer;
namespace gl {
class GlRenderer;
}

// The SDL2 window with an OpenGL 3.3 core (or, with --gles, OpenGL ES 3.0) context and the GL
// renderer. With `offscreen` it uses SDL's offscreen video driver: a real context and renderer
// without any display, for tests and screenshots.
//
// Each frame it turns window events into runtime notifications (focus → QueueFocus,
// minimise/restore → QueuePause, close → Application::Quit), keeps Screen's size, refresh
// rate and dpi up to date, forwards input to the PlatformInputSink, and paces presented frames
// to Application::targetFrameRate() on top of vsync.
class SdlPlatform : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool Init(const RuntimeOptions& options, std::string* error) override;
    void PollEvents(Runtime& runtime) override;
    void Render(Scene& scene) override;
    void Present() override;
    bool Screenshot(const std::string& pngPath) override;
    double NowSeconds() override;

    // Valid after a successful Init.
    Renderer& renderer();
    // The GL driver's renderer and version strings, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string glRenderer() const;
    std::string glVersion() const;
    // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;
    // SDL's id of the window, as its window events carry it.
    std::uint32_t windowId() const;

private:
    void UpdateScreenMetrics();
    void HandleWindowEvent(const void* event, Runtime* runtime);
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    void PaceFrame();

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;  // SDL_GLContext
    std::unique_ptr<gl::GlRenderer> mRenderer;
    // The developer overlay; only in the developer configuration.
    std::unique_ptr<DevOverlay> mOverlay;
    bool mVideoStarted = false;
    bool mControllersStarted = false;
    bool mOffscreen = false;
    bool mPace = true;
    bool mVsync = false;
    bool mHasFocus = true;
    bool mMinimised = false;
    bool mScreenSaverOff = false;
    float mPointScaleX = 1;  // drawable pixels per window point
    float mPointScaleY = 1;
    int mDrawableWidth = 0;
    int mDrawableHeight = 0;
    std::unordered_map<int, _SDL_GameController*> mControllers;
    std::chrono::steady_clock::time_point mNextFrame{};
};

} // namespace engine
