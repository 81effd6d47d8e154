#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase;

// One finger on the screen, as the current frame sees it.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };
    std::int64_t fingerId = 0;
    glm::vec2 position{0};       // pixels from the bottom-left corner, y up
    glm::vec2 deltaPosition{0};  // moved since the end of the last frame
    Phase phase = Phase::Began;
};

// The player's input as the current frame sees it: the primary pointer, touches, keys and game
// controllers. Events (from the window platform, or from a run script in headless runs) change
// the state at once; "down" and "up" answer true during the frame the change happened in, so
// every reader of a frame sees the same edges whatever the order of reading. Positions are
// pixels from the bottom-left corner of the screen, y up (Screen::width() × Screen::height()).
class Input {
public:
    // The primary pointer: the left mouse button, or the first finger put down while no other
    // was. Held is also true in the frame of a press that was released in that same frame.
    static bool GetPointerDown();
    static bool GetPointer();
    static bool GetPointerUp();
    static glm::vec2 pointerPosition();

    // Mouse buttons: 0 is the primary pointer (touches included), 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition() { return pointerPosition(); }
    // Wheel steps during this frame; positive y is away from the user.
    static glm::vec2 mouseScrollDelta();

    // Fingers down this frame, and those lifted during it (phase Ended or Canceled).
    static int touchCount();
    // The index-th of them, in the order they were put down; a default touch outside the range.
    static Touch GetTouch(int index);

    // Keys by name ("a", "space", "escape", "left shift"; see KeyNames.h), any case.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // Game controllers by the platform's id, in the order they connected.
    static std::vector<int> ControllerIds();
    static int controllerCount();
    static std::string ControllerName(int controllerId);
    // Buttons by SDL name ("a", "b", "x", "y", "back", "start", "leftshoulder", "dpup", ...).
    static bool GetControllerButton(int controllerId, std::string_view button);
    static bool GetControllerButtonDown(int controllerId, std::string_view button);
    static bool GetControllerButtonUp(int controllerId, std::string_view button);
    // "leftx", "lefty", "rightx", "righty" in [-1, 1]; "lefttrigger", "righttrigger" in [0, 1].
    static float GetControllerAxis(int controllerId, std::string_view axis);

    // --- Feeding: the window platform's sink and run scripts. ---
    static void PointerButton(int button, bool down, glm::vec2 position);
    static void PointerMove(glm::vec2 position);
    static void Scroll(glm::vec2 delta);
    static void TouchEvent(std::int64_t fingerId, TouchPhase phase, glm::vec2 position);
    // `repeat` events of a held key change nothing.
    static void KeyEvent(std::string_view name, bool down, bool repeat = false);
    static void ControllerConnected(int controllerId, std::string_view name, bool connected);
    static void ControllerButton(int controllerId, std::string_view button, bool down);
    static void ControllerAxis(int controllerId, std::string_view axis, float value);
    // The window lost focus: everything held is released now (their "up" is reported).
    static void ReleaseAll();

    // Scripted input. A drag presses the pointer at `from` this frame, moves it in a straight
    // line over `seconds` of frame time, and releases it at `to` in the first frame that
    // reaches the end (never the frame of the press). A new drag ends a running one.
    static void BeginScriptedDrag(glm::vec2 from, glm::vec2 to, double seconds);
    static bool IsScriptedDragRunning();
    // Presses and releases the key within the current frame.
    static void TapKey(std::string_view name);

    // End of frame: forgets lifted fingers and the frame's scroll, takes the positions that
    // the next frame's touch deltas start from, and moves a scripted drag on by this frame's
    // unscaled time (its new state shows from the next frame on). Once per frame: a second
    // call in the same frame does nothing.
    static void EndFrame();
    // Nothing held, no controllers, no drag (a new run, a test's SetUp).
    static void Reset();
};

} // namespace engine
