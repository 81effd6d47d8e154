#pragma once

#include "engine/input/PlatformInput.h"

namespace engine {

// Turns the window platform's raw events into Input state. engine::ResetForRun sets one as
// the platform's sink.
class InputSink : public PlatformInputSink {
public:
    void OnPointerMove(float x, float y) override;
    void OnPointerButton(int button, bool down, float x, float y) override;
    void OnScroll(float dx, float dy) override;
    void OnTouch(std::int64_t fingerId, TouchPhase phase, float x, float y) override;
    void OnKey(std::string_view keyName, bool down, bool repeat) override;
    void OnControllerConnected(int controllerId, std::string_view name, bool connected) override;
    void OnControllerButton(int controllerId, std::string_view button, bool down) override;
    void OnControllerAxis(int controllerId, std::string_view axis, float value) override;
    void OnInputLost() override;
};

} // namespace engine
