#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Phases of one finger on a touch screen.
enum class TouchPhase { Began, Moved, Ended, Canceled };

// Receives the raw input events of the window platform, in the order the operating system
// delivered them, during frame phase 1 (Platform::PollEvents). The input service implements it
// and turns the events into per-frame state.
//
// Positions are screen pixels with the origin at the bottom-left corner and y up, in the same
// space as Screen::width()/height() and Camera::ScreenToWorldPoint (high-DPI windows report
// drawable pixels, not window points). Touches also drive the pointer on some systems; the
// platform never forwards those synthetic pointer events, so a touch arrives once, as a touch.
class PlatformInputSink {
public:
    virtual ~PlatformInputSink() = default;

    // The mouse moved (also while a button is held).
    virtual void OnPointerMove(float /*x*/, float /*y*/) {}
    // button: 0 left, 1 right, 2 middle, 3 and up further buttons.
    virtual void OnPointerButton(int /*button*/, bool /*down*/, float /*x*/, float /*y*/) {}
    // Wheel steps; positive y is away from the user.
    virtual void OnScroll(float /*dx*/, float /*dy*/) {}
    // fingerId is stable from Began to Ended/Canceled of one finger.
    virtual void OnTouch(std::int64_t /*fingerId*/, TouchPhase /*phase*/, float /*x*/, float /*y*/) {}
    // keyName: the key's name as the keyboard labels it ("A", "Z", "Space", "Escape", "Return",
    // "Left Shift", "F1"); repeat is true for the auto-repeat of a held key.
    virtual void OnKey(std::string_view /*keyName*/, bool /*down*/, bool /*repeat*/) {}
    // controllerId is the controller's instance id (SDL_JoystickID), valid while it stays
    // connected; it can be given to SDL_GameControllerFromInstanceID (rumble).
    virtual void OnControllerConnected(int /*controllerId*/, std::string_view /*name*/, bool /*connected*/) {}
    // button: "a", "b", "x", "y", "back", "start", "leftshoulder", "dpup", ... (SDL names).
    virtual void OnControllerButton(int /*controllerId*/, std::string_view /*button*/, bool /*down*/) {}
    // axis: "leftx", "lefty", "rightx", "righty" in [-1, 1] (y down is positive);
    // "lefttrigger", "righttrigger" in [0, 1].
    virtual void OnControllerAxis(int /*controllerId*/, std::string_view /*axis*/, float /*value*/) {}
    // The window lost focus: keys and buttons held now will not report their release.
    virtual void OnInputLost() {}
};

namespace detail {
inline PlatformInputSink* gPlatformInputSink = nullptr;
}

// The sink the window platform delivers to; null drops the events. Borrowed: whoever sets it
// clears it before it dies.
inline void SetPlatformInputSink(PlatformInputSink* sink) { detail::gPlatformInputSink = sink; }
inline PlatformInputSink* GetPlatformInputSink() { return detail::gPlatformInputSink; }

} // namespace engine
