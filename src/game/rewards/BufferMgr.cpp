/*
 * Drives the three boosts from one per-frame update. The speed boost and auto collect count
 * elapsed frame time up from 0 and switch themselves off at their limit, while double profit is
 * handed on to a BuffInfo. Init must run before the update or a profit query, since it creates the
 * countdown and the BuffInfo they use.
 */
#include "game/rewards/BufferMgr.h"

#include "engine/core/Time.h"
#include "framework/events/BoostEvents.h"
#include "framework/events/EventManager.h"
#include "framework/timing/CountDown.h"
#include "game/model/DataMgr.h"
#include "game/rewards/BuffInfo.h"

#include <algorithm>

namespace {
// The data manager holds the buffs' settings; it is a scene component found or created on
// demand.
const DataMgr& Settings() { return *DataMgr::Instance(); }
} // namespace

BufferMgr::BufferMgr() = default;
BufferMgr::~BufferMgr() = default;

void BufferMgr::Init() {
    mAutoCountDown = std::make_unique<Tansy::CountDown>(
        Settings().IntervalOfAutoCollectSecs, [] { Tansy::EventManager::Broadcast(LGEventAutoCollectTrigger()); });
    ResetMaxAutoCollectTimeByAdd(0);
    ResetMaxBoostTimeByAdd(0);
    // The buff keeps a reference to mProfitSubject. The subject is declared before mProfit, so it
    // is destroyed after it.
    mProfit = std::make_unique<BuffInfo>(BuffType::Profit_2, mProfitSubject);
    IsEnabled = true;
}

void BufferMgr::LogicUpdate() {
    const float dt = engine::Time::deltaTime();
    if (mAutoCollectOpen) {
        mAutoCollectTime += dt;
        if (mAutoCollectTime >= static_cast<float>(Settings().MaxAutoCollectSecs)) {
            mAutoCollectTime = 0;
            mAutoCollectOpen = false;
            Tansy::EventManager::Broadcast(LGEventAutoCollectOpen(false));
        }
        // Also in the frame that ended it; while off the pulse phase is kept for next time.
        mAutoCountDown->Tick();
    }
    if (mBoostOpen) {
        boostTime += dt;
        if (boostTime >= mRealMaxBoostTime) {
            // The time is reset and the flag cleared before the broadcast, so a listener that asks
            // sees the boost as off, and one that reopens it is not overwritten.
            boostTime = 0;
            mBoostOpen = false;
            Tansy::EventManager::Broadcast(LGEventSpeedBoostOpen(false));
        }
    }
    // Called without a check, because the buff itself skips the tick while no end time is stored.
    mProfit->LogicUpdate();
}

void BufferMgr::OpenBoost() {
    mBoostOpen = true;
    boostTime = 0;
    Tansy::EventManager::Broadcast(LGEventSpeedBoostOpen(true));
}

void BufferMgr::OpenAutoCollect() {
    mAutoCollectOpen = true;
    mAutoCollectTime = 0;
    Tansy::EventManager::Broadcast(LGEventAutoCollectOpen(true));
}

void BufferMgr::OpenProfitBuff(int secs) {
    if (secs == -1) secs = Settings().MaxProfitSecs;
    mProfit->OpenBuffer(secs);
}

bool BufferMgr::ProfitOpen() const { return mProfit->IsEffect(); }

float BufferMgr::QueryProfitMulti() const { return ProfitOpen() ? 2.0f : 1.0f; }

float BufferMgr::QueryProfitMultiTime() const {
    if (!ProfitOpen()) return 0;
    // The clock is read again after ProfitOpen, and the end may pass between the two readings; the
    // lower bound keeps the result from going negative.
    return static_cast<float>(std::max(0.0, mProfit->LeftTimeOfDouble()));
}

int BufferMgr::mRealMaxProfitSecs() const { return Settings().MaxProfitSecs; }

// The sum starts from the default each time, so additions do not pile up: with a default of 60,
// adding 30 twice still gives 90. A running boost is measured against the new length from its next
// update.
void BufferMgr::ResetMaxBoostTimeByAdd(float addSecs) { mRealMaxBoostTime = Settings().MAX_BOOST_TIME + addSecs; }

void BufferMgr::ResetMaxAutoCollectTimeByAdd(float addSecs) {
    mRealMaxAutoCollectTime = static_cast<float>(Settings().MaxAutoCollectSecs) + addSecs;
}
