#pragma once

namespace engine {

class Runtime;
struct ScriptCommand;

// Wires the input service into a run: the window platform's events feed Input, the end of
// every frame moves it on, and the run script's `drag` and `key` commands drive it. Call once
// per runtime, from its start (before the first frame); it clears what an earlier run left.
void InstallInput(Runtime& runtime);

// Executes a `drag` or `key` script command on Input; false for any other command.
bool HandleInputScriptCommand(const ScriptCommand& command);

} // namespace engine
