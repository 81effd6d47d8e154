#pragma once

#include "framework/singleton/LogicSingleton.h"
#include "game/rewards/CommonAdType.h"

#include <map>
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
class DailyLimitMgr : public LogicSingleton<DailyLimitMgr> {
public:
    // Set by Init; the launcher cleans up only while it is set.
    static inline bool IsEnabled = false;
    // The cache of counter keys is emptied once it holds more than this many.
    static constexpr std::size_t kMaxCachedLimits = 20;

    DailyLimitMgr();
    ~DailyLimitMgr() override;

    void Init() override;
    void Clear() {}

    // Today's counter of the action (the date is read on every call).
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
    // Writes today's counter name of the action into mNameBuffer.
    void ComposeName(CommonAdType limitActionType);

    std::map<std::string, std::unique_ptr<Tansy::IntCfgKey>, std::less<>> mLimits;
    // The name of the counter looked up last: the windows ask for counters every frame, and a
    // reused buffer keeps those look-ups off the heap.
    std::string mNameBuffer;
    std::unique_ptr<Tansy::StrListCfgKey> mKeys;
};
