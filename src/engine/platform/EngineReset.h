#pragma once

namespace engine {

// Empties the engine's global state for a new run, and between tests in one process: time and
// routines, the application and screen records, input (fed by the window platform again),
// tweens, quality and render settings, frame timings, localization, the rating bridge, the
// audio clips' reported failures and the interface's event system. The save file, the wall clock and the resource roots belong
// to whoever starts the run. Call with no scene alive.
void ResetForRun();

} // namespace engine
