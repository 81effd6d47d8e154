#pragma once

#include "framework/util/EnumNames.h"

#include <cstdint>
#include <memory>

namespace Tansy {
class CountDown;
class LongCfgKey;
class Subject;
} // namespace Tansy

// Kinds of persistent buff. Stored as an integer; the name is part of the buff's key.
enum class BuffType : int { Profit_2 = 0 };
constexpr auto EnumNamesOf(BuffType) { return MakeEnumNames<BuffType>({{BuffType::Profit_2, "Profit_2"}}); }

// A buff that survives restarts: it keeps an absolute end time in local wall-clock seconds
// (Util::CurrentSeconds) in the key "Buff_<kind>_EndTime", so it runs on while the game is
// closed. Once the end time has passed, the next firing of its 1-second countdown (frame time)
// clears the key and announces the end.
class BuffInfo {
public:
    // `changed` (borrowed, outlives the buff) is notified whenever the buff starts or ends.
    BuffInfo(BuffType buffType, Tansy::Subject& changed);
    ~BuffInfo();
    BuffInfo(const BuffInfo&) = delete;
    BuffInfo& operator=(const BuffInfo&) = delete;

    BuffType mBuffType() const { return mType; }
    // Wall-clock seconds at which the buff ends; 0 while it is not running.
    std::int64_t mEndTime() const;

    bool IsEffect() const;
    // Seconds to the end time; negative once it has passed.
    std::int64_t LeftTime() const;
    double LeftTimeOfDouble() const;

    // Extends the buff by `secs`: from the end time while it runs, from now once it has ended.
    // Announces the buff as open also when it only grows.
    void OpenBuffer(std::int64_t secs);
    // Once per frame; the countdown runs only while an end time is stored.
    void LogicUpdate();
    // The countdown's action: ends a buff whose time is up.
    void OnProcessBuff();

private:
    BuffType mType;
    Tansy::Subject& mChanged;
    std::unique_ptr<Tansy::LongCfgKey> mEndTimeKey;
    std::unique_ptr<Tansy::CountDown> mCountDown;
};
