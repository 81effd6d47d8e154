#include "engine/platform/SdlPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SdlSubsystems.h"
#include "engine/input/PlatformInput.h"
#include "engine/platform/DevOverlay.h"
#include "engine/platform/Runtime.h"
#include "engine/render/ImageFile.h"
#include "engine/render/gl/GlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr const char* kNoDisplay =
    "no display to open the game window on (DISPLAY and WAYLAND_DISPLAY reach none); run with --headless, or "
    "--offscreen to render without a display";

// SDL's messages on one line, so a failure is one clear line of the log.
std::string SdlError() {
    std::string why = SDL_GetError();
    std::replace(why.begin(), why.end(), '\n', ' ');
    return why.empty() ? "no reason given" : why;
}

// The GL driver stays loaded, with the video system it belongs to, until the process ends:
// drivers keep allocations referenced from their own data, which unloading leaves behind as
// leaks, and a test or tool that opens several windows would load the driver again each time.
void KeepGlDriverLoaded() {
    static bool kept = false;
    std::lock_guard lock(SdlSubsystemMutex());
    if (kept || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    if (SDL_GL_LoadLibrary(nullptr) == 0) kept = true;
    else SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The game-controller subsystem stays started too, with the udev library it loads: stopping it
// unloads that library, which waits for the dynamic loader, held for milliseconds by the audio
// device's worker while it loads SDL_mixer at the end of a short run; the process ending frees
// it anyway. True when an earlier window had already started it.
bool KeepControllersStarted() {
    static bool kept = false;
    std::lock_guard lock(SdlSubsystemMutex());
    if (kept) return true;
    kept = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return false;
}

float AxisValue(Sint16 raw, bool trigger) {
    float v = static_cast<float>(raw) / 32767.0f;
    return trigger ? std::clamp(v, 0.0f, 1.0f) : std::clamp(v, -1.0f, 1.0f);
}

} // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
    for (auto& [id, controller] : mControllers) SDL_GameControllerClose(controller);
    mControllers.clear();
    if (mContext && mWindow) SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext));
    // The overlay frees its GL objects while the context is still there; the renderer's go with
    // the context.
    mOverlay.reset();
    if (mRenderer) mRenderer->AbandonContext();
    mRenderer.reset();
    if (mContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    if (mWindow) SDL_DestroyWindow(mWindow);
    if (mScreenSaverOff) SDL_EnableScreenSaver();
    std::lock_guard lock(SdlSubsystemMutex());
    if (mControllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (mVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlPlatform::Init(const RuntimeOptions& options, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    mOffscreen = options.offscreen;
    // Offscreen runs step a fixed time per frame; the runtime paces them when asked (--realtime).
    mPace = !options.offscreen;
    const std::string api = options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";

    // The runtime handles SIGINT and SIGTERM itself (a clean quit that saves).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (mOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
#if defined(__linux__) && !defined(__ANDROID__)
    // A desktop without any display variable has nothing to show a window on; saying so at once
    // spares the window systems' own complaints (unless a driver was asked for by name).
    auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    if (!mOffscreen && unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER"))
        return fail(kNoDisplay);
#endif
    {
        std::lock_guard lock(SdlSubsystemMutex());
        mVideoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!mVideoStarted) return fail("cannot start the SDL video system (" + SdlError() + "); run with --headless");
    std::string driver = videoDriver();
    // SDL falls back to drivers without a display when there is none; a window run needs one.
    if (!mOffscreen && (driver == "offscreen" || driver == "dummy"))
        return fail(kNoDisplay);
    {
        std::lock_guard lock(SdlSubsystemMutex());
        mControllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    if (!mControllersStarted) Log::Info("game controllers unavailable: " + SdlError());
    // SDL announces the controllers already plugged in only to the subsystem's first start; a
    // later window opens them itself.
    if (mControllersStarted && KeepControllersStarted())
        for (int device = 0; device < SDL_NumJoysticks(); ++device)
            if (SDL_IsGameController(device)) OpenController(device);

    SDL_GL_ResetAttributes();
    if (options.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (mOffscreen) flags |= SDL_WINDOW_HIDDEN;
    mWindow = SDL_CreateWindow("Gyrell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                               options.windowHeight, flags);
    if (!mWindow) return fail("cannot open the game window (" + SdlError() + "); run with --headless");
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext)
        return fail("cannot create an " + api + " context (" + SdlError() + "); run with --headless");
    if (SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext)) != 0)
        return fail("cannot use the " + api + " context (" + SdlError() + "); run with --headless");
    KeepGlDriverLoaded();

    // Vsync where the driver offers it; pacing to the target frame rate comes on top.
    mVsync = !mOffscreen && SDL_GL_SetSwapInterval(1) == 0;
    if (!mVsync) SDL_GL_SetSwapInterval(0);

    auto renderer = std::make_unique<gl::GlRenderer>();
    std::string why;
    if (!renderer->Init(options.gles, &why))
        return fail("cannot draw with " + api + ": " + why + "; run with --headless");
    mRenderer = std::move(renderer);
    if (options.developer) {
        auto overlay = std::make_unique<DevOverlay>();
        if (overlay->Init(mWindow, mContext, options.gles, mOffscreen, &why)) mOverlay = std::move(overlay);
        else Log::Warning("developer overlay off: " + why);
    }
    UpdateScreenMetrics();
    Log::Info("OpenGL renderer: " + mRenderer->DeviceName() + " (" + mRenderer->DeviceVersion() + ", SDL video " +
              driver + ", " + std::to_string(mDrawableWidth) + "x" + std::to_string(mDrawableHeight) + ")");
    mNextFrame = std::chrono::steady_clock::now();
    return true;
}

Renderer& SdlPlatform::renderer() { return *mRenderer; }

std::string SdlPlatform::glRenderer() const { return mRenderer ? mRenderer->DeviceName() : std::string(); }
std::string SdlPlatform::glVersion() const { return mRenderer ? mRenderer->DeviceVersion() : std::string(); }

std::string SdlPlatform::videoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

std::uint32_t SdlPlatform::windowId() const { return mWindow ? SDL_GetWindowID(mWindow) : 0; }

void SdlPlatform::UpdateScreenMetrics() {
    if (!mWindow) return;
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(mWindow, &pointsW, &pointsH);
    SDL_GL_GetDrawableSize(mWindow, &mDrawableWidth, &mDrawableHeight);
    mDrawableWidth = std::max(mDrawableWidth, 1);
    mDrawableHeight = std::max(mDrawableHeight, 1);
    mPointScaleX = pointsW > 0 ? static_cast<float>(mDrawableWidth) / static_cast<float>(pointsW) : 1.0f;
    mPointScaleY = pointsH > 0 ? static_cast<float>(mDrawableHeight) / static_cast<float>(pointsH) : 1.0f;
    Screen::SetSize(mDrawableWidth, mDrawableHeight);

    int display = std::max(SDL_GetWindowDisplayIndex(mWindow), 0);
    SDL_DisplayMode mode{};
    // Displays that do not say their refresh rate count as 60 Hz.
    int hz = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    Screen::SetRefreshRate(hz);
    float dpi = 0;
    if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) dpi = 96.0f * mPointScaleX;
    Screen::SetDpi(dpi);
}

void SdlPlatform::OpenController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (mControllers.count(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    mControllers[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    if (PlatformInputSink* sink = GetPlatformInputSink()) sink->OnControllerConnected(id, name ? name : "", true);
}

void SdlPlatform::CloseController(int instanceId) {
    auto it = mControllers.find(instanceId);
    if (it == mControllers.end()) return;
    SDL_GameControllerClose(it->second);
    mControllers.erase(it);
    if (PlatformInputSink* sink = GetPlatformInputSink()) sink->OnControllerConnected(instanceId, "", false);
}

void SdlPlatform::HandleWindowEvent(const void* data, Runtime* runtime) {
    const auto& e = *static_cast<const SDL_WindowEvent*>(data);
    if (e.windowID != SDL_GetWindowID(mWindow)) return;
    auto focus = [&](bool hasFocus) {
        if (hasFocus == mHasFocus) return;
        mHasFocus = hasFocus;
        if (runtime) runtime->QueueFocus(hasFocus);
        if (!hasFocus)
            if (PlatformInputSink* sink = GetPlatformInputSink()) sink->OnInputLost();
    };
    auto pause = [&](bool minimised) {
        if (minimised == mMinimised) return;
        mMinimised = minimised;
        if (runtime) runtime->QueuePause(minimised);
    };
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: focus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focus(false); break;
    case SDL_WINDOWEVENT_MINIMIZED: pause(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: pause(false); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateScreenMetrics(); break;
    case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
    default: break;
    }
}

void SdlPlatform::PollEvents(Runtime& runtime) {
    if (!mWindow) return;
    // The game keeps the screen on by asking for no sleep timeout.
    bool keepAwake = Screen::sleepTimeout() == Screen::kNeverSleep;
    if (keepAwake != mScreenSaverOff) {
        mScreenSaverOff = keepAwake;
        if (keepAwake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
    PlatformInputSink* sink = GetPlatformInputSink();
    auto px = [&](float x) { return x * mPointScaleX; };
    auto py = [&](float y) { return static_cast<float>(mDrawableHeight) - y * mPointScaleY; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A press on the developer overlay's own buttons is not the game's.
        if (mOverlay && mOverlay->ProcessEvent(e)) continue;
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: Application::Quit(); break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!mMinimised) {
                mMinimised = true;
                runtime.QueuePause(true);
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (mMinimised) {
                mMinimised = false;
                runtime.QueuePause(false);
            }
            break;
        case SDL_WINDOWEVENT: HandleWindowEvent(&e.window, &runtime); break;
        case SDL_MOUSEMOTION:
            if (sink && e.motion.which != SDL_TOUCH_MOUSEID)
                sink->OnPointerMove(px(static_cast<float>(e.motion.x)), py(static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (sink && e.button.which != SDL_TOUCH_MOUSEID) {
                // SDL numbers left 1, middle 2, right 3; the game counts left 0, right 1, middle 2.
                int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                             : e.button.button == SDL_BUTTON_RIGHT  ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : e.button.button - 1;
                sink->OnPointerButton(button, e.type == SDL_MOUSEBUTTONDOWN, px(static_cast<float>(e.button.x)),
                                      py(static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (sink && e.wheel.which != SDL_TOUCH_MOUSEID) {
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                sink->OnScroll(static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (sink) {
                TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
                // Touch positions come as fractions of the window.
                sink->OnTouch(static_cast<std::int64_t>(e.tfinger.fingerId), phase,
                              e.tfinger.x * static_cast<float>(mDrawableWidth),
                              (1.0f - e.tfinger.y) * static_cast<float>(mDrawableHeight));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (sink) sink->OnKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
            break;
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (sink) {
                const char* name =
                    SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
                sink->OnControllerButton(e.cbutton.which, name ? name : "", e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (sink) {
                auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
                const char* name = SDL_GameControllerGetStringForAxis(axis);
                bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
                sink->OnControllerAxis(e.caxis.which, name ? name : "", AxisValue(e.caxis.value, trigger));
            }
            break;
        default: break;
        }
    }
}

void SdlPlatform::Render(Scene& scene) {
    if (mRenderer) mRenderer->Render(scene, mDrawableWidth, mDrawableHeight);
    // The developer overlay pass comes last, over everything.
    if (mOverlay) mOverlay->BeginFrame();
    scene.SendGUI();
    if (mOverlay) mOverlay->EndFrame();
}

void SdlPlatform::Present() {
    if (!mWindow) return;
    SDL_GL_SwapWindow(mWindow);
    PaceFrame();
}

void SdlPlatform::PaceFrame() {
    if (!mPace) return;
    using namespace std::chrono;
    int fps = Application::targetFrameRate();
    int refresh = std::max(Screen::refreshRate(), 1);
    // Vsync already holds frames to the display's rate; only slower targets need waiting.
    // Without vsync an unset target runs at the display's rate rather than spinning.
    if (fps <= 0) fps = mVsync ? 0 : refresh;
    if (fps <= 0 || (mVsync && fps >= refresh)) {
        mNextFrame = steady_clock::now();
        return;
    }
    auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / fps));
    auto now = steady_clock::now();
    mNextFrame += period;
    // After a stall, start counting afresh instead of rushing to catch up.
    if (mNextFrame < now - period) mNextFrame = now;
    if (mNextFrame > now) std::this_thread::sleep_until(mNextFrame);
}

bool SdlPlatform::Screenshot(const std::string& pngPath) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (!mRenderer || !mRenderer->ReadPixels(width, height, rgba)) {
        Log::Error("screenshot " + pngPath + " failed: no frame has been drawn");
        return false;
    }
    std::string why;
    if (!WritePngFile(pngPath, width, height, rgba.data(), &why)) {
        Log::Error("screenshot " + pngPath + " failed: " + why);
        return false;
    }
    Log::Info("screenshot written: " + pngPath);
    return true;
}

double SdlPlatform::NowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace engine
