#pragma once

#include "framework/data/Subject.h"
#include "framework/singleton/LogicSingleton.h"

#include <memory>

class BuffInfo;
namespace Tansy {
class CountDown;
}

// The three timed boosts. The speed boost and auto collect run on scaled frame time (they
// pause with the game and are lost on quit); double profit is a persistent BuffInfo on the
// wall clock. Every start and end is announced on the bus; ball prices observe
// mProfitSubject, which is notified whenever double profit starts or ends.
//
// Durations come from the data manager's settings (MAX_BOOST_TIME, MaxAutoCollectSecs,
// IntervalOfAutoCollectSecs, MaxProfitSecs).
class BufferMgr : public LogicSingleton<BufferMgr> {
public:
    // Speed multiplier while the speed boost runs.
    static constexpr float Boost_Mul = 2;
    // True once a buff manager has run Init.
    static inline bool IsEnabled = false;

    BufferMgr();
    ~BufferMgr() override;

    void Init() override;
    void Clear() {}
    // Once per frame, after the play-time manager and before the coin manager.
    void LogicUpdate();

    // Starts the speed boost for its full duration; a running boost restarts (no stacking).
    void OpenBoost();
    bool BoostOpen() const { return mBoostOpen; }
    // Seconds of speed boost left.
    float GetBoostTime() const { return mRealMaxBoostTime - boostTime; }
    float GetBoostSpeedMul() const { return mBoostOpen ? Boost_Mul : 1; }

    // Starts auto collect for its full duration; a running one restarts.
    void OpenAutoCollect();
    bool AutoCollectOpen() const { return mAutoCollectOpen; }
    // Seconds of auto collect left.
    float GetAutoCollectTime() const { return mRealMaxAutoCollectTime - mAutoCollectTime; }

    // Adds `secs` seconds of double profit (-1: the data manager's MaxProfitSecs).
    void OpenProfitBuff(int secs = -1);
    bool ProfitOpen() const;
    // 2 while double profit is in effect, else 1.
    float QueryProfitMulti() const;
    // Seconds of double profit left; 0 when not in effect, never negative.
    float QueryProfitMultiTime() const;
    // The full length of one double-profit claim (the main window's bar denominator).
    int mRealMaxProfitSecs() const;

    // Sets a duration to the data manager's default plus `addSecs`.
    void ResetMaxBoostTimeByAdd(float addSecs);
    void ResetMaxAutoCollectTimeByAdd(float addSecs);

    BuffInfo& mProfitBuff() { return *mProfit; }
    const BuffInfo& mProfitBuff() const { return *mProfit; }

    // Notified whenever double profit starts or ends.
    Tansy::Subject mProfitSubject;

    float mAutoCollectTime = 0;          // frame seconds since auto collect started
    float mRealMaxAutoCollectTime = 60;  // shown length of auto collect
    float mRealMaxBoostTime = 60;        // length of the speed boost
    float boostTime = 0;                 // frame seconds since the speed boost started

private:
    std::unique_ptr<Tansy::CountDown> mAutoCountDown;
    std::unique_ptr<BuffInfo> mProfit;
    bool mAutoCollectOpen = false;
    bool mBoostOpen = false;
};
