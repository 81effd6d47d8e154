#pragma once

#include "framework/events/GameEvent.h"

// Bus events of the timed boosts and the flying reward.

// Kind of flying reward (AddHero 0 … SpecialHero 5). Defined with the flying rewards; its
// underlying type is int.
enum class FlyRewardType : int;

// One auto-collect pulse of the buff manager.
struct LGEventAutoCollectTrigger : Tansy::GameEvent {};

// The speed boost started (`mIsOpen` true) or ended.
struct LGEventSpeedBoostOpen : Tansy::GameEvent {
    explicit LGEventSpeedBoostOpen(bool isOpen) : mIsOpen(isOpen) {}
    bool mIsOpen;
};

// Auto collect started or ended.
struct LGEventAutoCollectOpen : Tansy::GameEvent {
    explicit LGEventAutoCollectOpen(bool isOpen) : mIsOpen(isOpen) {}
    bool mIsOpen;
};

// Double profit started or ended.
struct LGEventProfitOpen : Tansy::GameEvent {
    explicit LGEventProfitOpen(bool isOpen) : mIsOpen(isOpen) {}
    bool mIsOpen;
};

// The flying reward appears.
struct LGEventShowFlyReward : Tansy::GameEvent {};

// The side button of a flying-reward kind opened or closed.
struct LGEventShowFlyBtn : Tansy::GameEvent {
    LGEventShowFlyBtn(FlyRewardType flyRewardType, bool isOpen)
        : mFlyRewardType(flyRewardType), mIsOpen(isOpen) {}
    FlyRewardType mFlyRewardType;
    bool mIsOpen;
};
