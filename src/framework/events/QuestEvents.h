/*
 * Plain data events for the bus, which picks listeners by an event's exact class, so a listener
 * for one of these structs is not called for another even where the fields match.
 */
#pragma once

#include "framework/events/GameEvent.h"

// Achievement, mission and combat events declared by the framework. This game neither sends
// nor hears them.

struct LGAchievementCanComplete : Tansy::GameEvent {
    explicit LGAchievementCanComplete(int factoryID) : mFactoryID(factoryID) {}
    int mFactoryID;
};

// Names the achievement as well as the factory, whereas LGAchievementCanComplete gives only the
// factory.
struct LGAchievementCompleted : Tansy::GameEvent {
    LGAchievementCompleted(int factoryID, int achievementID)
        : mFactoryID(factoryID), mAchievementID(achievementID) {}
    int mFactoryID;
    int mAchievementID;
};

struct LGMissionChange : Tansy::GameEvent {
    explicit LGMissionChange(int missionIndex) : mMissionIndex(missionIndex) {}
    int mMissionIndex;
};

struct LGMissionReward : Tansy::GameEvent {
    explicit LGMissionReward(int missionIndex) : mMissionIndex(missionIndex) {}
    int mMissionIndex;
};

struct LGMissionHint : Tansy::GameEvent {
    explicit LGMissionHint(int num) : mNum(num) {}
    int mNum;
};

struct LGEventKillEnemy : Tansy::GameEvent {
    explicit LGEventKillEnemy(int num) : mNum(num) {}
    int mNum;
};

// Has no count, unlike LGEventKillEnemy: the class itself is the whole message.
struct LGEventKillBoss : Tansy::GameEvent {};
