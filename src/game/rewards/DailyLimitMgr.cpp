/*
 * Counts claims per action and day in stored entries whose names carry the date. A query returns
 * the action's cached counter or replaces it when the day has changed; an increment also records
 * the entry's name in a stored list. The clean-up walks that list to find past days' entries, so a
 * name missing from it would never be deleted. Init must come before increments and clean-up, as
 * it creates the list.
 */
#include "game/rewards/DailyLimitMgr.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/persist/CfgKeys.h"
#include "framework/persist/CfgPublicData.h"

#include <algorithm>

#include <fmt/format.h>

DailyLimitMgr::DailyLimitMgr() = default;
DailyLimitMgr::~DailyLimitMgr() = default;

void DailyLimitMgr::Init() {
    mKeys = std::make_unique<Tansy::StrListCfgKey>("NoAdLimit_Keys", std::vector<std::string>{});
    IsEnabled = true;
}

std::string DailyLimitMgr::TodayText() {
    engine::DateTime now = engine::WallClock::Now();
    // The zero padding must match the key names built in QueryLimitCfg, because the clean-up
    // searches for this text in them.
    return fmt::format("{:04}_{:02}_{:02}", now.year, now.month, now.day);
}

Tansy::IntCfgKey& DailyLimitMgr::QueryLimitCfg(CommonAdType limitActionType) {
    const int action = static_cast<int>(limitActionType);
    GYRELL_ASSERT(action >= kFirstAction && action <= kLastAction, "DailyLimitMgr: not a reward action");
    // The clock is read once, so the cached day and the date in the key name cannot fall on
    // different sides of midnight.
    const engine::DateTime now = engine::WallClock::Now();
    const int day = now.year * 10000 + now.month * 100 + now.day;
    DayCounter& counter = mCounters[static_cast<std::size_t>(action - kFirstAction)];
    if (counter.key && counter.day == day) return *counter.key;
    // A new day: the last day's count is already in the store, where the clean-up finds it.
    Forget(counter);
    // The longest name, for CommonAD_Fly_AutoCollect, takes 10 + 24 + 1 + 10 = 45 characters, so
    // it fits; format_to_n would cut off a longer one.
    std::array<char, 64> name{};
    const auto written = fmt::format_to_n(name.data(), name.size(), "NoAdLimit_{}_{:04}_{:02}_{:02}",
                                          ToString(limitActionType), now.year, now.month, now.day);
    counter.key = std::make_unique<Tansy::IntCfgKey>(std::string(name.data(), written.out), 0);
    counter.day = day;
    return *counter.key;
}

void DailyLimitMgr::Forget(DayCounter& counter) {
    // The name is freed so that reading the entry back later is not taken for a second key on it.
    if (counter.key) Tansy::CfgPublicData::Unregister(counter.key->Key());
    counter.key.reset();
    counter.day = 0;
}

void DailyLimitMgr::IncLimitCount(CommonAdType limitActionType, int count) {
    Tansy::IntCfgKey& key = QueryLimitCfg(limitActionType);
    key.SetVal(key.Val() + count);
    // The list is edited in place, so it needs its own Save; this happens only for the first claim
    // of an action on a day.
    std::vector<std::string>& names = mKeys->MutableVal();
    if (std::find(names.begin(), names.end(), key.Key()) == names.end()) {
        names.push_back(key.Key());
        mKeys->Save();
    }
}

int DailyLimitMgr::QueryUsedCount(CommonAdType limitActionType) { return QueryLimitCfg(limitActionType).Val(); }

bool DailyLimitMgr::IsLimiteForMax(CommonAdType limitActionType, int maxCount) {
    // With a cap of 3, counts 0 to 2 pass and 3 is limited; a cap of 0 limits from the start.
    return QueryUsedCount(limitActionType) >= maxCount;
}

void DailyLimitMgr::ClearNoUsedData() {
    const std::string today = TodayText();
    std::vector<std::string> kept;
    for (const std::string& name : mKeys->Val()) {
        engine::Log::Info("ClearNoUsedData key:" + name);
        if (name.find(today) != std::string::npos) {
            kept.push_back(name);
            continue;
        }
        // A past entry may still be held by an action not queried since its day. It is then
        // cleared through its counter, which is dropped as well, so no stale object stays on the
        // name.
        auto held = std::find_if(mCounters.begin(), mCounters.end(),
                                 [&](const DayCounter& counter) { return counter.key && counter.key->Key() == name; });
        if (held != mCounters.end()) {
            held->key->ClearData();
            Forget(*held);
        } else {
            engine::PlayerPrefs::Store().DeleteKey(name);
        }
    }
    // Replaced after the loop, which still reads the old list.
    mKeys->SetVal(std::move(kept));
}

const std::vector<std::string>& DailyLimitMgr::mKeysVal() const { return mKeys->Val(); }
