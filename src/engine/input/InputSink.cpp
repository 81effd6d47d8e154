/*
 * Hands each input callback straight to the matching static function of Input, packing coordinate
 * pairs into vectors on the way. It keeps no state and filters nothing.
 */
#include "engine/input/InputSink.h"

#include "engine/input/Input.h"

namespace engine {

void InputSink::OnPointerMove(float x, float y) { Input::PointerMove({x, y}); }
void InputSink::OnPointerButton(int button, bool down, float x, float y) { Input::PointerButton(button, down, {x, y}); }
void InputSink::OnScroll(float dx, float dy) { Input::Scroll({dx, dy}); }
void InputSink::OnTouch(std::int64_t fingerId, TouchPhase phase, float x, float y) {
    Input::TouchEvent(fingerId, phase, {x, y});
}
// Repeats are passed on with their flag; Input::KeyEvent is what drops them.
void InputSink::OnKey(std::string_view keyName, bool down, bool repeat) { Input::KeyEvent(keyName, down, repeat); }
void InputSink::OnControllerConnected(int controllerId, std::string_view name, bool connected) {
    Input::ControllerConnected(controllerId, name, connected);
}
void InputSink::OnControllerButton(int controllerId, std::string_view button, bool down) {
    Input::ControllerButton(controllerId, button, down);
}
void InputSink::OnControllerAxis(int controllerId, std::string_view axis, float value) {
    Input::ControllerAxis(controllerId, axis, value);
}
// Lost input becomes a release of what is held, so keys whose release never arrives do not stay
// down.
void InputSink::OnInputLost() { Input::ReleaseAll(); }

} // namespace engine
