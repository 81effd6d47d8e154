/*
 * Describes the game's status on two levels that share one set of bits, so a single AND links a
 * sub-status to its main status. GameStatusData carries a change between main statuses, and
 * GameStatusExtension derives the main status from a sub-status.
 */
#pragma once

#include "framework/util/EnumNames.h"

// The game's coarse status; each value is the union of the sub-statuses it covers.
enum class GameMainStatus { Idle = 1, Ready = 2, Running = 20, Pause = 32, End = 192 };
// A new enumerator needs its own entry here, as the names are listed by hand.
constexpr auto EnumNamesOf(GameMainStatus) {
    return MakeEnumNames<GameMainStatus>({{GameMainStatus::Idle, "Idle"},
                                          {GameMainStatus::Ready, "Ready"},
                                          {GameMainStatus::Running, "Running"},
                                          {GameMainStatus::Pause, "Pause"},
                                          {GameMainStatus::End, "End"}});
}

// Each value is a separate bit, and 8 is unused. Running 4 and Continue 16 make up main status 20;
// EndSuccess 64 and EndFail 128 make up 192.
enum class GameSubStatus { Idle = 1, Ready = 2, Running = 4, Continue = 16, Pause = 32, EndSuccess = 64, EndFail = 128 };
constexpr auto EnumNamesOf(GameSubStatus) {
    return MakeEnumNames<GameSubStatus>({{GameSubStatus::Idle, "Idle"},
                                         {GameSubStatus::Ready, "Ready"},
                                         {GameSubStatus::Running, "Running"},
                                         {GameSubStatus::Continue, "Continue"},
                                         {GameSubStatus::Pause, "Pause"},
                                         {GameSubStatus::EndSuccess, "EndSuccess"},
                                         {GameSubStatus::EndFail, "EndFail"}});
}

// Holds the main status before and after, but only the new sub-status.
struct GameStatusData {
    GameMainStatus OldStatus;
    GameMainStatus NewStatus;
    GameSubStatus NewSubStatus;
};

class GameStatusExtension {
public:
    // The first main status, in ascending value order, sharing a bit with the sub-status.
    static constexpr GameMainStatus ToGameStatus(GameSubStatus subGameStatus) {
        // Continue (16) misses 1 and 2 and meets 20, giving Running.
        for (GameMainStatus main : {GameMainStatus::Idle, GameMainStatus::Ready, GameMainStatus::Running,
                                    GameMainStatus::Pause, GameMainStatus::End})
            if (static_cast<int>(main) & static_cast<int>(subGameStatus)) return main;
        // Reached only by a value with no matching bit, such as 0 or 8.
        return GameMainStatus::Idle;
    }
};
