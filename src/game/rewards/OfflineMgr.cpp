/*
 * A leave stamps the clock into a saved key; the next return subtracts that stamp, replaces it and
 * hands the difference to a delayed payout, then raises it uncapped to listeners. Init creates the
 * key, so it must run before the first OnPause.
 */
#include "game/rewards/OfflineMgr.h"

#include "engine/core/Log.h"
#include "framework/persist/CfgKeys.h"
#include "framework/sim/Simulation.h"
#include "framework/util/Format.h"
#include "framework/util/Util.h"
#include "game/model/CoinMgr.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryMgr.h"
#include "ui/OfflineWindow.h"

#include <algorithm>

OfflineMgr::OfflineMgr() = default;
OfflineMgr::~OfflineMgr() = default;

void OfflineMgr::Init() {
    mKeyLastTimes = std::make_unique<Tansy::LongCfgKey>("Global_LastTime", 0);
    IsEnabled = true;
}

void OfflineMgr::OnPause(bool pauseStatus) {
    if (pauseStatus) {
        mKeyLastTimes->SetVal(Util::CurrentSeconds());
        return;
    }
    if (mKeyLastTimes->Val() < 1) return;
    std::int64_t now = Util::CurrentSeconds();
    std::int64_t pass = now - mKeyLastTimes->Val();
    // Restamping here keeps a second return without a leave between from paying the same absence
    // twice.
    mKeyLastTimes->SetVal(now);
    engine::Log::Info(Format("passTime {0}", pass));
    // A negative absence would pay a negative amount, taking coins away.
    if (pass >= 0) OnOfflineSecondsLogic(pass);
    OnOfflineSeconds.Raise(pass);
}

void OfflineMgr::OnOfflineSecondsLogic(std::int64_t secs) {
    // With a cap of 7200, an absence of 10000 s is paid as 7200.
    secs = std::min(secs, DataMgr::Instance()->OfflineRewardMaxSeconds);
    Tansy::Simulation::ScheduleCall(kPayoutDelaySeconds).Action = [secs] {
        DataMgr* data = DataMgr::Instance();
        double income = FactoryMgr::Instance().IncomeBasePerSec();
        if (CoinMgr* coins = CoinMgr::Instance())
            coins->AddCoin(income * static_cast<double>(secs) * data->OfflineRewardDefaultMulti);
        // Compares the capped seconds, so a minimum at or above the cap would keep the window
        // closed.
        if (secs > data->OfflineRewardMinSeconds) OfflineWindow::Instance()->OpenWindow(secs);
    };
}

std::int64_t OfflineMgr::mLastTimes() const { return mKeyLastTimes->Val(); }
