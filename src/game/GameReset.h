#pragma once

// Frees the game's managers for a new run (and between tests in one process): the reward
// managers first (they read the economy), then the economy's (its balls observe the buffs),
// then the window manager.
// Call with no scene alive, after the run's last frame and before the next run's first.
void ResetGameForRun();
