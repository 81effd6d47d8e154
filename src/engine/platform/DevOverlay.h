#pragma once

#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

// The developer overlay over a GL window: Dear ImGui with its SDL2 and OpenGL3 back ends,
// a font with the Chinese glyphs the developer menu uses, and the frame that DevGui draws
// into during the overlay pass. One per window; only the developer configuration makes one.
class DevOverlay {
public:
    DevOverlay();
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // False, with the reason, when the overlay cannot run on this context; the game goes on
    // without it. With `pointerFromInput` the overlay follows the input layer's pointer
    // instead of the window's mouse: offscreen runs, where scripts are the only input.
    bool Init(SDL_Window* window, void* glContext, bool gles, bool pointerFromInput, std::string* error);
    // True when the overlay wants the event for itself (a click on one of its buttons).
    bool ProcessEvent(const SDL_Event& event);
    // Around the overlay pass: DevGui draws between the two.
    void BeginFrame();
    void EndFrame();

    // The font file with the menu's glyphs; empty when none is installed.
    static std::string FindFontFile();

private:
    void LoadFont();

    bool mReady = false;
    bool mPointerFromInput = false;
    bool mInFrame = false;
};

} // namespace engine
