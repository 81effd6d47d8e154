#pragma once

namespace engine {

class Runtime;

// Hooks the engine's per-frame systems (input, tweens, animation, audio, physics, interface) into a
// runtime, once the application's mode (headless or windowed) is known.
void InstallEngineSystems(Runtime& runtime);
// Closes what the systems opened (the audio device), at the end of a run.
void ShutdownEngineSystems();

} // namespace engine
