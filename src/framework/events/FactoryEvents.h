#pragma once

#include <utility>
#include <vector>

#include "framework/events/GameEvent.h"

// Bus events of the factories (worlds), their layouts and their balls. A factory is named by
// its ID, a ball by its ID within the factory.

// A factory became unlocked.
struct LGEventFactoryUnlock : Tansy::GameEvent {
    explicit LGEventFactoryUnlock(int factoryID) : mFactoryID(factoryID) {}
    int mFactoryID;
};

// A factory levelled up. Heard by the data manager; nothing sends it.
struct LGEventFactoryUpLevel : Tansy::GameEvent {
    explicit LGEventFactoryUpLevel(int factoryID) : mFactoryID(factoryID) {}
    int mFactoryID;
};

// The layout of a factory grew (a size upgrade) to floor `mFloorID`.
struct LGEventFloorUnlock : Tansy::GameEvent {
    LGEventFloorUnlock(int factoryID, int floorID) : mFactoryID(factoryID), mFloorID(floorID) {}
    int mFactoryID;
    int mFloorID;
};

// A ball was summoned or a special ball added.
struct LGEventAddHero : Tansy::GameEvent {
    LGEventAddHero(int factoryID, int heroID) : mFactoryID(factoryID), mHeroID(heroID) {}
    int mFactoryID;
    int mHeroID;
};

// Balls merged into `mNewHeroID`; `mDelHeroIds` are the merged-away balls.
struct LGEventMergeHero : Tansy::GameEvent {
    LGEventMergeHero(int factoryID, int newHeroID, std::vector<int> delHeroIds)
        : mFactoryID(factoryID), mNewHeroID(newHeroID), mDelHeroIds(std::move(delHeroIds)) {}
    int mFactoryID;
    int mNewHeroID;
    std::vector<int> mDelHeroIds;
};

// A ball's view must be rebuilt (upgrade, special-ball expiry).
struct LGEventReloadHero : Tansy::GameEvent {
    LGEventReloadHero(int factoryID, int heroID, bool isCreate)
        : mFactoryID(factoryID), mHeroID(heroID), mIsCreate(isCreate) {}
    int mFactoryID;
    int mHeroID;
    bool mIsCreate;
};

// A factory's layout was reset.
struct LGEventReloadLayout : Tansy::GameEvent {
    explicit LGEventReloadLayout(int factoryID) : mFactoryID(factoryID) {}
    int mFactoryID;
};

// The income level was upgraded.
struct LGEventUpgradeAttr : Tansy::GameEvent {};

// `mCoin` coins were earned at target `mTargetID`. Heard by the scene manager; nothing sends it.
struct LGEventEarnCoin : Tansy::GameEvent {
    LGEventEarnCoin(int factoryID, int targetID, double coin)
        : mFactoryID(factoryID), mTargetID(targetID), mCoin(coin) {}
    int mFactoryID;
    int mTargetID;
    double mCoin;
};

// The following are declared by the framework and neither sent nor heard in this game.

enum class LGFactoryLoopType : int { Start = 0, End = 1 };

struct LGEventFactoryLoop : Tansy::GameEvent {
    LGEventFactoryLoop(int factoryID, LGFactoryLoopType loopType)
        : mFactoryID(factoryID), mLGFactoryLoopType(loopType) {}
    int mFactoryID;
    LGFactoryLoopType mLGFactoryLoopType;
};

struct LGEventFloorStateChange : Tansy::GameEvent {
    LGEventFloorStateChange(int factoryID, int floorID) : mFactoryID(factoryID), mFloorID(floorID) {}
    int mFactoryID;
    int mFloorID;
};

struct LGEventFloorUpgrade : Tansy::GameEvent {
    LGEventFloorUpgrade(int factoryID, int floorID) : mFactoryID(factoryID), mFloorID(floorID) {}
    int mFactoryID;
    int mFloorID;
};

struct LGEventPrestigeUpgrade : Tansy::GameEvent {
    LGEventPrestigeUpgrade(int factoryID, int floorID) : mFactoryID(factoryID), mFloorID(floorID) {}
    int mFactoryID;
    int mFloorID;
};

struct LGEventAddProduct : Tansy::GameEvent {
    LGEventAddProduct(int factoryID, int floorID, int productID)
        : mFactoryID(factoryID), mFloorID(floorID), mProductID(productID) {}
    int mFactoryID;
    int mFloorID;
    int mProductID;
};

struct LGEventAddFacProduct : Tansy::GameEvent {
    LGEventAddFacProduct(int factoryID, int productID) : mFactoryID(factoryID), mProductID(productID) {}
    int mFactoryID;
    int mProductID;
};

struct LGEventCollectForViewTrigger : Tansy::GameEvent {};

struct LGEventResearchRefresh : Tansy::GameEvent {};
