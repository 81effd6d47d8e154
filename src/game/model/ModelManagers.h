#pragma once

#include <nlohmann/json_fwd.hpp>

// Run-level glue of the game model's managers (roster, coins, buffs): their reset between runs
// in one process and their part of the state dump.

// Drops the managers and clears their enabled flags, roster first (its balls observe the buff
// manager), so a new run in the same process starts from none of them.
void ResetModelManagers();

// The current world and, for every world created so far, its unlock flag, coins, lifetime
// coins, layout and income levels, summon and merge counts and balls (id, level, place,
// special, seconds left); the diamonds; each buff with its remaining seconds.
nlohmann::json WorldsState();
