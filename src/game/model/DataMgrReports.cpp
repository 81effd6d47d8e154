#include "game/model/DataMgr.h"

// Progress reports reach the analytics services through the SDK facade.

void DataMgr::LevelTotalEvent() {}

void DataMgr::ReportCustom(const std::string&, const std::string&) {}
