/*
 * Samples the economy on each play-time broadcast and logs the play time of each reported progress
 * event, both until the recording limit is reached. Every kind of event has its own saved list,
 * and a separate saved list of kinds lets Init find those lists again in a later run. The total
 * and the time step both come from PlayTimeMgr.
 */
#include "game/rewards/ReportMgr.h"

#include "framework/events/AppEvents.h"
#include "framework/events/CurrencyEvents.h"
#include "framework/events/EventManager.h"
#include "framework/persist/CfgKeys.h"
#include "framework/util/Rounding.h"
#include "game/model/CoinBean.h"
#include "game/model/CoinMgr.h"
#include "game/model/FactoryMgr.h"
#include "game/rewards/PlayTimeMgr.h"

// mType is declared before mDatas and so is initialised first; the key name must be built from it,
// because eventType has been moved from by then.
ReportEventItem::ReportEventItem(std::string eventType)
    : mType(std::move(eventType)),
      mDatas(std::make_unique<Tansy::IntListCfgKey>("ReportMgr_Dynamic_" + mType, std::vector<int>{})) {}

ReportEventItem::~ReportEventItem() = default;

void ReportEventItem::AddRecordTime(int secs) {
    mDatas->MutableVal().push_back(secs);
    mDatas->Save();
}

const std::vector<int>& ReportEventItem::mDatasVal() const { return mDatas->Val(); }

ReportMgr::ReportMgr() = default;

// The listeners are bound to this object, so they have to go before it does.
ReportMgr::~ReportMgr() {
    Tansy::EventManager::RemoveListener<LGPlayTimeChange>(this, &ReportMgr::OnPlayTimeChange);
    Tansy::EventManager::RemoveListener<LGEventReportEvent>(this, &ReportMgr::OnReportEvent);
}

void ReportMgr::Init() {
    mReportEventKeys = std::make_unique<Tansy::StrListCfgKey>("ReportMgr_ReportKeys", std::vector<std::string>{});
    // Recreates one item per stored kind; a kind listed twice keeps its first item.
    for (const std::string& type : mReportEventKeys->Val())
        mReportEvents.try_emplace(type, std::make_unique<ReportEventItem>(type));
    mHistoryCoins = std::make_unique<Tansy::DoubleListCfgKey>("ReportMgr_HistoryCoins", std::vector<double>{});
    mHistoryIncomes = std::make_unique<Tansy::DoubleListCfgKey>("ReportMgr_HistoryIncomes", std::vector<double>{});
    Tansy::EventManager::AddListener<LGPlayTimeChange>(this, &ReportMgr::OnPlayTimeChange);
    Tansy::EventManager::AddListener<LGEventReportEvent>(this, &ReportMgr::OnReportEvent);
    IsEnabled = true;
}

// Without a PlayTimeMgr this is false, which also lets OnReportEvent use that instance unchecked.
bool ReportMgr::IsEnableRecord() const {
    PlayTimeMgr* playTime = PlayTimeMgr::Instance();
    return playTime && playTime->mPlaySecs() < RecoredSecs;
}

ReportEventItem& ReportMgr::GetOrCreateReport(const std::string& eventType) {
    auto found = mReportEvents.find(eventType);
    if (found != mReportEvents.end()) return *found->second;
    auto [inserted, added] = mReportEvents.emplace(eventType, std::make_unique<ReportEventItem>(eventType));
    // The new kind is saved at once, since Init reaches an item's list in the next run through
    // this entry.
    mReportEventKeys->MutableVal().push_back(eventType);
    mReportEventKeys->Save();
    return *inserted->second;
}

// The total has already moved when this runs, so an unbroken hour from 0 samples at 10, 20 and so
// on to 3590, which makes 359 entries; at 3600 the check fails.
void ReportMgr::OnPlayTimeChange(const LGPlayTimeChange&) {
    if (!IsEnableRecord()) return;
    mHistoryCoins->MutableVal().push_back(RoundHalfEven(CoinMgr::Instance()->mCoinBean().mTotalCoin()));
    mHistoryCoins->Save();
    mHistoryIncomes->MutableVal().push_back(RoundHalfEven(FactoryMgr::Instance().IncomeBasePerSec()));
    mHistoryIncomes->Save();
}

void ReportMgr::OnReportEvent(const LGEventReportEvent& evt) {
    if (!IsEnableRecord()) return;
    // The total moves in steps of 10 s, so an event 47 s into the first run is recorded as 40.
    GetOrCreateReport(evt.mReportType).AddRecordTime(static_cast<int>(PlayTimeMgr::Instance()->mPlaySecs()));
}

const std::vector<double>& ReportMgr::mHistoryCoinsVal() const { return mHistoryCoins->Val(); }
const std::vector<double>& ReportMgr::mHistoryIncomesVal() const { return mHistoryIncomes->Val(); }
const std::vector<std::string>& ReportMgr::mReportEventKeysVal() const { return mReportEventKeys->Val(); }
