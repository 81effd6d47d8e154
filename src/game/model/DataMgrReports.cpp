#include "game/model/DataMgr.h"

#include "sdk/analytics/SDKBundle.h"

// Progress reports reach the analytics services through the SDK facade.

void DataMgr::LevelTotalEvent() { SDKBundle::LevelTotalEvent(); }

void DataMgr::ReportCustom(const std::string& eventName, const std::string& parameter) {
    SDKBundle::TrackCustomEvent(eventName, Zephra::Bundles::Internal::Analytics::EventValues{parameter});
}
