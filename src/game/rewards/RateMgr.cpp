/*
 * Opens the rating window at most once unless forced, using a saved flag as memory, and forwards
 * rating requests to the bridge. Init creates the flag's key and must come first.
 */
#include "game/rewards/RateMgr.h"

#include "engine/services/RateBridge.h"
#include "framework/persist/CfgKeys.h"
#include "game/model/DataMgr.h"
#include "ui/RateWindow.h"

RateMgr::RateMgr() = default;
RateMgr::~RateMgr() = default;

void RateMgr::Init() {
    mKeyIsShowRateWindow = std::make_unique<Tansy::BoolCfgKey>("RateMgr_IsShowRateWindow", false);
    if (DataMgr::IsEnabled() && !DataMgr::Instance()->mProjectShortName.empty())
        engine::RateBridge::LoadSettings(DataMgr::Instance()->ProjectResPath(kBridgeSettingsPath));
    IsEnabled = true;
}

void RateMgr::TryShowRateWindow(bool force) {
    if (!force && mKeyIsShowRateWindow->Val()) return;
    // Set before the window is looked up, so the request counts as shown even when there is no
    // window instance.
    mKeyIsShowRateWindow->SetVal(true);
    if (RateWindow* window = RateWindow::Instance()) window->OpenWindow();
}

void RateMgr::ShowRate() { engine::RateBridge::ShowRate(); }

void RateMgr::ShowJumpRate() { engine::RateBridge::ShowJumpRate(); }

bool RateMgr::mIsShowRateWindow() const { return mKeyIsShowRateWindow->Val(); }
