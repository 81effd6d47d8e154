#pragma once

#include "framework/events/GameEvent.h"

// Bus events raised by windows for the game model.

// The flying reward's extra ball was granted: summon one.
struct UIEventSummonHeroByAD : Tansy::GameEvent {};

// Add the special ball.
struct UIEventSpecialHeroByAD : Tansy::GameEvent {};

// The player picked the ball of level `mLevel` shown at position `mIndex`.
struct UIEventHeroSelected : Tansy::GameEvent {
    UIEventHeroSelected(int level, int index) : mLevel(level), mIndex(index) {}
    int mLevel;
    int mIndex;
};

// Move on to the next world. Heard by the factory roster; nothing sends it.
struct UIEventEnterNextWorld : Tansy::GameEvent {};

// Declared by the framework; neither sent nor heard in this game.
struct UIEventPrestigeUpgrade : Tansy::GameEvent {
    UIEventPrestigeUpgrade(int factoryID, int floorID) : mFactoryID(factoryID), mFloorID(floorID) {}
    int mFactoryID;
    int mFloorID;
};
