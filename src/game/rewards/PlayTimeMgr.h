#pragma once

#include "framework/events/CurrencyEvents.h"
#include "framework/singleton/LogicSingleton.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tansy {
class DoubleCfgKey;
class LongCfgKey;
} // namespace Tansy

// Total time played, the wall-clock date of the very first start, and whether this run of the
// application is that first one.
class PlayTimeMgr : public LogicSingleton<PlayTimeMgr> {
public:
    // Seconds of play per step of the total and per LGPlayTimeChange broadcast.
    static constexpr int BroadcastInterval = 10;
    // Set at the end of Init.
    static inline bool IsEnabled = false;

    PlayTimeMgr();
    ~PlayTimeMgr() override;

    void Init() override;
    void Clear() {}
    // Once per frame, from the launcher: counts the frame's game time and moves the total on by
    // one step of 10 s once more than 10 s have gathered. At most one step per frame; the
    // remainder below 10 s is not stored, so up to 10 s are lost on quit.
    void LogicUpdate();

    // Total play seconds, a multiple of 10.
    double mPlaySecs() const;
    // Whole minutes of play.
    int mPlayMinutes() const;
    // Whole days of wall-clock time since the first start.
    int mPlayDays() const;
    // True for the whole run that first wrote the start time (after install or a wipe).
    bool IsFirstPlay() const { return mIsFirstPlay; }
    // Wall-clock seconds since 0001-01-01 of the first start.
    std::int64_t mPlayStartTime() const;

private:
    void LogBroadcast(double total);

    std::unique_ptr<Tansy::DoubleCfgKey> mKeyPlaySecs;
    std::unique_ptr<Tansy::LongCfgKey> mKeyPlayStartTime;
    bool mIsFirstPlay = false;
    float mPassTime = 0;  // frame time not yet counted into the total
    LGPlayTimeChange mLGPlayTimeChange{0, BroadcastInterval};  // reused for every broadcast
    std::string mLogLine;  // the broadcast's log line, its storage reused
};
