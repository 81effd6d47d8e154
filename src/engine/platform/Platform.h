#pragma once

#include "engine/platform/RuntimeOptions.h"

#include <memory>
#include <string>

namespace engine {

class Runtime;
class Scene;

// What a windowed run needs from the operating system: a window with a GL context, its events,
// and presenting frames. Headless runs have no platform at all.
class Platform {
public:
    virtual ~Platform() = default;

    // Opens the window and the GL context. False with one clear sentence in *error.
    virtual bool Init(const RuntimeOptions& options, std::string* error) = 0;
    // Frame phase 1: turns pending OS events into runtime notifications (QueueFocus,
    // QueuePause, Application::Quit) and input state.
    virtual void PollEvents(Runtime& runtime) = 0;
    // Frame phase 6: draws the scene, then the interface and overlay passes.
    virtual void Render(Scene& scene) = 0;
    // Shows the drawn frame and waits as the target frame rate asks.
    virtual void Present() = 0;
    // Writes the last drawn frame as PNG; false (logged) when it cannot.
    virtual bool Screenshot(const std::string& pngPath) = 0;
    // Seconds of real time since an arbitrary start, for frame steps.
    virtual double NowSeconds() = 0;
};

// The SDL window platform; null with *error set when this build or machine has none.
std::unique_ptr<Platform> CreateWindowPlatform(const RuntimeOptions& options, std::string* error);

} // namespace engine
