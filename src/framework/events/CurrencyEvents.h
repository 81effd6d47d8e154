#pragma once

#include <glm/vec3.hpp>

#include "framework/events/GameEvent.h"

// Bus events about money and play time. Amounts are coins as doubles; times are seconds.

// Currency of a coin flight: Cash 0, Diamond 1. Defined with the wallet types; its underlying
// type is int.
enum class CurrencyType : int;

// Sent by the coin counter on every change, one reused object.
struct LGCoinChange : Tansy::GameEvent {
    LGCoinChange(double newVal, double oldVal, double changeVal)
        : mNewVal(newVal), mOldVal(oldVal), mChangeVal(changeVal) {}
    double mNewVal;
    double mOldVal;
    double mChangeVal;
};

// Coins changed since the last throttled broadcast; one reused object.
struct LGCoinOptChange : Tansy::GameEvent {};

// Diamonds were added.
struct LGDiamondChange : Tansy::GameEvent {};

// Play time grew by `mChangeVal` to `mNewVal` seconds.
struct LGPlayTimeChange : Tansy::GameEvent {
    LGPlayTimeChange(double newVal, double changeVal) : mNewVal(newVal), mChangeVal(changeVal) {}
    double mNewVal;
    double mChangeVal;
};

// Play the coin-flight effect: `mCount` icons of `mCurrencyType` fly from the world position
// `mStart`, scattered within `mRadius`, to the currency's counter.
struct LGCoinFly : Tansy::GameEvent {
    static constexpr float kDefaultRadius = 0.75f;

    LGCoinFly(CurrencyType currencyType, const glm::vec3& start, int count)
        : LGCoinFly(currencyType, start, kDefaultRadius, count) {}
    LGCoinFly(CurrencyType currencyType, const glm::vec3& start, float radius, int count)
        : mCurrencyType(currencyType), mStart(start), mRadius(radius), mCount(count) {}

    CurrencyType mCurrencyType;
    glm::vec3 mStart;
    float mRadius;
    int mCount;
};

// Coins were spent. Declared by the framework; unused here.
struct LGEventSpendCoin : Tansy::GameEvent {
    explicit LGEventSpendCoin(double coin) : mCoin(coin) {}
    double mCoin;
};
