#pragma once

#include <nlohmann/json_fwd.hpp>

// Run-level glue of the reward-side managers: their reset between runs in one process and
// their parts of the state dump.

// Drops the managers and clears their enabled flags, so a new run in the same process starts
// from none of them (the launcher creates them again).
void ResetRewardManagers();

// The offline manager's last leave or return time and the offline window as the player sees it.
nlohmann::json OfflineState();
// Today's date text and every counter key not yet cleaned up, with its count.
nlohmann::json DailyLimitsState();
// Total play time, first-run flag and start time.
nlohmann::json PlayTimeState();
// The flyer's schedule and kind, the side buttons shown, and the reward window as the player
// sees it.
nlohmann::json FlyState();
// Whether the rating window was ever opened, is open now, and what the rating bridge was asked.
nlohmann::json RatingState();
