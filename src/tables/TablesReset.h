#pragma once

namespace Gyrell {

// Empties the loaded game tables (Factory, Hero, Layout) for a new run or test; the launcher
// loads them again at start-up.
void ResetTablesForRun();

} // namespace Gyrell
