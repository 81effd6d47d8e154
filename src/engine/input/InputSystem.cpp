/*
 * Connects the static Input service to a runtime: a platform sink brings in live events, a phase
 * hook closes each frame, and a command handler lets scripts produce the same kinds of input.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSink.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/Script.h"

#include <string>

namespace engine {

bool HandleInputScriptCommand(const ScriptCommand& command) {
    switch (command.kind) {
    case ScriptCommand::Kind::Drag:
        Input::BeginScriptedDrag({static_cast<float>(command.x1), static_cast<float>(command.y1)},
                                 {static_cast<float>(command.x2), static_cast<float>(command.y2)}, command.seconds);
        return true;
    case ScriptCommand::Kind::Key: Input::TapKey(command.key); return true;
    default: return false;
    }
}

void InstallInput(Runtime& runtime) {
    static InputSink sink;  // lives as long as the program: platforms may outlive a runtime's start
    // Reset comes before the sink is set, so state from an earlier run is gone before new events
    // can arrive.
    Input::Reset();
    SetPlatformInputSink(&sink);
    runtime.AddPhaseHook(FramePhase::EndOfFrame, [] { Input::EndFrame(); });
    runtime.AddScriptCommandHandler(HandleInputScriptCommand);
}

} // namespace engine
