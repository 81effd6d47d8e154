/*
 * Tears down the reward-side managers between runs and describes their state as JSON. Each state
 * function builds its own object and reads a manager after checking that it exists, so a dump
 * taken before creation or after a reset has fewer keys. Window details are likewise added while
 * the window is open.
 */
#include "game/rewards/RewardManagers.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/services/RateBridge.h"
#include "game/rewards/DailyLimitMgr.h"
#include "game/rewards/FlyMgr.h"
#include "game/rewards/OfflineMgr.h"
#include "game/rewards/PlayTimeMgr.h"
#include "game/rewards/RateMgr.h"
#include "game/rewards/ReportMgr.h"
#include "ui/FlyRewardWindow.h"
#include "ui/FlyWrapperWindow.h"
#include "ui/OfflineWindow.h"
#include "ui/RateWindow.h"

#include <nlohmann/json.hpp>

void ResetRewardManagers() {
    // ReportMgr listens to PlayTimeMgr's broadcasts and reads its total, so it is dropped before
    // it.
    ReportMgr::DestroyInstance();
    // The flags are static and outlive the instances, so each must be cleared by hand or the next
    // run would begin with it still set.
    ReportMgr::IsEnabled = false;
    PlayTimeMgr::DestroyInstance();
    PlayTimeMgr::IsEnabled = false;
    DailyLimitMgr::DestroyInstance();
    DailyLimitMgr::IsEnabled = false;
    RateMgr::DestroyInstance();
    RateMgr::IsEnabled = false;
    OfflineMgr::DestroyInstance();
    OfflineMgr::IsEnabled = false;
    FlyMgr::DestroyInstance();
    FlyMgr::IsEnabled = false;
    engine::RateBridge::Reset();
}

// The window part does not depend on the manager: its open flag is written even when lastTime is
// absent.
nlohmann::json OfflineState() {
    nlohmann::json state = nlohmann::json::object();
    state["enabled"] = OfflineMgr::IsEnabled;
    if (OfflineMgr::HasInstance()) state["lastTime"] = OfflineMgr::Instance()->mLastTimes();
    nlohmann::json window = nlohmann::json::object();
    window["open"] = OfflineWindow::IsOpen();
    if (OfflineWindow::IsOpen()) {
        OfflineWindow* offline = OfflineWindow::Instance();
        window["reward"] = offline->reward;
        window["txtCount"] = offline->txtCount();
    }
    state["window"] = window;
    return state;
}

// Without a manager the result holds nothing but the enabled flag, so readers must not expect the
// button or window parts.
nlohmann::json FlyState() {
    nlohmann::json state = nlohmann::json::object();
    state["enabled"] = FlyMgr::IsEnabled;
    if (!FlyMgr::HasInstance()) return state;
    FlyMgr* fly = FlyMgr::Instance();
    state["isShowFly"] = fly->IsShowFly();
    state["curShowFlyTime"] = fly->curShowFlyTime;
    // IsOpen is tested first, so the window instance is touched only while it is open.
    state["flying"] = FlyWrapperWindow::IsOpen() && FlyWrapperWindow::Instance()->IsFlying();
    state["kind"] = ToString(fly->curRewardType());
    nlohmann::json buttons = nlohmann::json::object();
    // Hidden buttons are left out; a shown one maps its kind's name to its remaining time.
    for (const auto& [type, button] : fly->mFlyBtnLogics)
        if (button.IsShowFlyBtn()) buttons[ToString(type)] = button.mFlyBtnLeftTime();
    state["buttons"] = buttons;
    nlohmann::json window = nlohmann::json::object();
    window["open"] = FlyRewardWindow::IsOpen();
    if (FlyRewardWindow::IsOpen()) {
        const FlyRewardWindow* offer = FlyRewardWindow::Instance();
        window["kind"] = ToString(offer->curRewardType);
        window["reward"] = offer->reward;
        window["txtTitle"] = offer->txtTitle();
        window["txtDesc"] = offer->txtDesc();
        window["txtReward"] = offer->txtReward();
    }
    state["window"] = window;
    return state;
}

nlohmann::json DailyLimitsState() {
    nlohmann::json state = nlohmann::json::object();
    if (!DailyLimitMgr::HasInstance()) return state;
    state["today"] = DailyLimitMgr::TodayText();
    nlohmann::json counts = nlohmann::json::object();
    // The manager supplies the key names, while the counts are read directly from the preference
    // store; a name with no stored number shows 0.
    for (const std::string& name : DailyLimitMgr::Instance()->mKeysVal())
        counts[name] = engine::PlayerPrefs::Store().GetInt(name, 0);
    state["counts"] = counts;
    return state;
}

// Gives an empty object when there is no manager, which differs from a manager whose total is
// still 0.
nlohmann::json PlayTimeState() {
    nlohmann::json state = nlohmann::json::object();
    if (!PlayTimeMgr::HasInstance()) return state;
    PlayTimeMgr* playTime = PlayTimeMgr::Instance();
    state["playSecs"] = playTime->mPlaySecs();
    state["playMinutes"] = playTime->mPlayMinutes();
    state["playDays"] = playTime->mPlayDays();
    state["isFirstPlay"] = playTime->IsFirstPlay();
    state["startTime"] = playTime->mPlayStartTime();
    return state;
}

nlohmann::json RatingState() {
    nlohmann::json state = nlohmann::json::object();
    // A missing "shown" means there is no manager, while false means the window was never asked
    // for.
    if (RateMgr::HasInstance()) state["shown"] = RateMgr::Instance()->mIsShowRateWindow();
    state["windowOpen"] = RateWindow::IsOpen();
    nlohmann::json calls = nlohmann::json::array();
    // Keeps the order of the bridge's call list and takes just the method names from it.
    for (const auto& call : engine::RateBridge::Calls()) calls.push_back(call.method);
    state["bridgeCalls"] = calls;
    return state;
}
