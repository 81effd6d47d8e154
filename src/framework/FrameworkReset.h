#pragma once

namespace Tansy {

// Empties the framework's global state for a new run (and between tests in one process): the
// bus and the integer messages, the scheduled queue (timed again by game time), the key
// registry, deferred calls, the object pool's books and the frame-rate manager's camera source.
// Call with no scene alive; the engine's own state is engine::ResetForRun's.
void ResetForRun();

} // namespace Tansy
