/*
 * Passes amounts to Util::ShortStr together with the decimal setting.
 */
#include "ui/FrameworkUtil.h"

#include "framework/util/Util.h"
#include "game/model/DataMgr.h"

namespace {

// Falls back to false while the data manager is disabled or absent.
bool ShowDecimal() {
    DataMgr* data = DataMgr::IsEnabled() ? DataMgr::Instance() : nullptr;
    return data && data->mShowDecimal;
}

} // namespace

std::string FrameworkUtil::ShortStr(double num) { return Util::ShortStr(num, ShowDecimal()); }
std::string FrameworkUtil::ShortStr(float num) { return Util::ShortStr(num, ShowDecimal()); }
