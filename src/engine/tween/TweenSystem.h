#pragma once

namespace engine {

class Runtime;

// Wires tweens into a run: they advance in frame phase 4, after the routines. Call once per
// runtime, from its start; it kills what an earlier run left.
void InstallTweens(Runtime& runtime);

} // namespace engine
