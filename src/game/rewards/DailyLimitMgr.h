#pragma once

#include "framework/singleton/LogicSingleton.h"
#include "game/rewards/CommonAdType.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Tansy {
class IntCfgKey;
class StrListCfgKey;
} // namespace Tansy

// Keeps how often each reward action was claimed on the current local calendar day. One
// counter entry per action and day, "NoAdLimit_<action>_<yyyy_MM_dd>"; a new date starts every
// action at 0, and the entries of past days are deleted at the next focus loss.
//
// The main window asks for four counters every 0.5 s, so a query allocates nothing: each action
// keeps the counter of the day it was last asked about, and only a new day (or the first query)
// formats a key name and makes a counter.
class DailyLimitMgr : public LogicSingleton<DailyLimitMgr> {
public:
    // Set by Init; the launcher cleans up only while it is set.
    static inline bool IsEnabled = false;
    DailyLimitMgr();
    ~DailyLimitMgr() override;

    void Init() override;
    void Clear() {}

    // Today's counter of the action (the date is read on every call). The action must be one of
    // CommonAdType's enumerators.
    Tansy::IntCfgKey& QueryLimitCfg(CommonAdType limitActionType);
    // Adds `count` to today's counter; written to the store at once.
    void IncLimitCount(CommonAdType limitActionType, int count);
    int QueryUsedCount(CommonAdType limitActionType);
    // Today's counter has reached `maxCount`.
    bool IsLimiteForMax(CommonAdType limitActionType, int maxCount);
    // Deletes the counters of every day but today.
    void ClearNoUsedData();

    // The key names incremented and not yet cleaned up, in order of first use.
    const std::vector<std::string>& mKeysVal() const;
    // "yyyy_MM_dd" of the local wall-clock date now.
    static std::string TodayText();

private:
    static constexpr int kFirstAction = static_cast<int>(CommonAdType::CommonAD_Income);
    static constexpr int kLastAction = static_cast<int>(CommonAdType::CommonAD_MyBallReward);

    // One action's counter of one day; the day is yyyymmdd, 0 while there is no counter.
    struct DayCounter {
        int day = 0;
        std::unique_ptr<Tansy::IntCfgKey> key;
    };
    // Drops the counter (its entry stays in the store) and frees its key name.
    static void Forget(DayCounter& counter);

    std::array<DayCounter, kLastAction - kFirstAction + 1> mCounters;
    std::unique_ptr<Tansy::StrListCfgKey> mKeys;
};
