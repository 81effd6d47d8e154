#pragma once

#include "framework/singleton/LogicSingleton.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tansy {
class DoubleListCfgKey;
class IntListCfgKey;
class StrListCfgKey;
} // namespace Tansy
struct LGEventReportEvent;
struct LGPlayTimeChange;

// The play times, in whole seconds, at which one kind of progress step happened; stored under
// "ReportMgr_Dynamic_" + the kind.
class ReportEventItem {
public:
    explicit ReportEventItem(std::string eventType);
    ~ReportEventItem();
    ReportEventItem(const ReportEventItem&) = delete;
    ReportEventItem& operator=(const ReportEventItem&) = delete;

    void AddRecordTime(int secs);

    const std::string& mEventType() const { return mType; }
    const std::vector<int>& mDatasVal() const;

private:
    std::string mType;
    std::unique_ptr<Tansy::IntListCfgKey> mDatas;
};

// A developer tool: a local history of the first hour of play for tuning the economy. Every
// play-time step adds the lifetime coins earned and the income rate; every progress step adds
// its play time. Sends nothing anywhere. The launcher creates it only in the developer
// configuration, so a shipped run never writes a "ReportMgr_" entry.
class ReportMgr : public LogicSingleton<ReportMgr> {
public:
    static inline bool IsEnabled = false;
    // Recording stops once the total play time reaches this many seconds.
    static constexpr float RecoredSecs = 3600;

    static constexpr const char* ReportType_UnlockFloor = "UnlockFloor";
    static constexpr const char* ReportType_UpgradeFloor = "UpgradeFloor";
    static constexpr const char* ReportType_UpgradeIncome = "UpgradeIncome";
    static constexpr const char* ReportType_AddHero = "AddHero";
    static constexpr const char* ReportType_MergeHero = "MergeHero";

    ReportMgr();
    ~ReportMgr() override;

    void Init() override;
    void Clear() {}
    void LogicUpdate() {}

    // The total play time is still below RecoredSecs.
    bool IsEnableRecord() const;
    ReportEventItem& GetOrCreateReport(const std::string& eventType);

    const std::vector<double>& mHistoryCoinsVal() const;
    const std::vector<double>& mHistoryIncomesVal() const;
    const std::vector<std::string>& mReportEventKeysVal() const;

private:
    void OnPlayTimeChange(const LGPlayTimeChange& evt);
    void OnReportEvent(const LGEventReportEvent& evt);

    std::unique_ptr<Tansy::StrListCfgKey> mReportEventKeys;
    std::map<std::string, std::unique_ptr<ReportEventItem>> mReportEvents;
    std::unique_ptr<Tansy::DoubleListCfgKey> mHistoryCoins;
    std::unique_ptr<Tansy::DoubleListCfgKey> mHistoryIncomes;
};
