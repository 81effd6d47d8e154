#include "game/rewards/DailyLimitMgr.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/persist/CfgKeys.h"
#include "framework/persist/CfgPublicData.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

DailyLimitMgr::DailyLimitMgr() = default;
DailyLimitMgr::~DailyLimitMgr() = default;

void DailyLimitMgr::Init() {
    mKeys = std::make_unique<Tansy::StrListCfgKey>("NoAdLimit_Keys", std::vector<std::string>{});
    IsEnabled = true;
}

std::string DailyLimitMgr::TodayText() {
    engine::DateTime now = engine::WallClock::Now();
    return fmt::format("{:04}_{:02}_{:02}", now.year, now.month, now.day);
}

void DailyLimitMgr::ComposeName(CommonAdType limitActionType) {
    engine::DateTime now = engine::WallClock::Now();
    mNameBuffer.clear();
    mNameBuffer += "NoAdLimit_";
    if (auto name = FindEnumName(limitActionType)) mNameBuffer += *name;
    else fmt::format_to(std::back_inserter(mNameBuffer), "{}", static_cast<int>(limitActionType));
    fmt::format_to(std::back_inserter(mNameBuffer), "_{:04}_{:02}_{:02}", now.year, now.month, now.day);
}

Tansy::IntCfgKey& DailyLimitMgr::QueryLimitCfg(CommonAdType limitActionType) {
    ComposeName(limitActionType);
    auto found = mLimits.find(std::string_view(mNameBuffer));
    if (found != mLimits.end()) return *found->second;
    std::string name = mNameBuffer;
    if (mLimits.size() > kMaxCachedLimits) {
        // Every counter change is already in the store, so dropping the cache loses nothing; a
        // dropped key is read back when it is needed again. Its name is freed so that reading
        // it back is not taken for a second key on the same entry.
        for (const auto& [cachedName, key] : mLimits) Tansy::CfgPublicData::Unregister(cachedName);
        mLimits.clear();
    }
    auto key = std::make_unique<Tansy::IntCfgKey>(name, 0);
    Tansy::IntCfgKey& ref = *key;
    mLimits.emplace(std::move(name), std::move(key));
    return ref;
}

void DailyLimitMgr::IncLimitCount(CommonAdType limitActionType, int count) {
    Tansy::IntCfgKey& key = QueryLimitCfg(limitActionType);
    key.SetVal(key.Val() + count);
    std::vector<std::string>& names = mKeys->MutableVal();
    if (std::find(names.begin(), names.end(), key.Key()) == names.end()) {
        names.push_back(key.Key());
        mKeys->Save();
    }
}

int DailyLimitMgr::QueryUsedCount(CommonAdType limitActionType) { return QueryLimitCfg(limitActionType).Val(); }

bool DailyLimitMgr::IsLimiteForMax(CommonAdType limitActionType, int maxCount) {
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
        if (auto cached = mLimits.find(name); cached != mLimits.end()) {
            cached->second->ClearData();
            mLimits.erase(cached);
        } else {
            engine::PlayerPrefs::Store().DeleteKey(name);
        }
    }
    mKeys->SetVal(std::move(kept));
}

const std::vector<std::string>& DailyLimitMgr::mKeysVal() const { return mKeys->Val(); }
