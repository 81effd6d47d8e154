/*
 * Runs a buff from a stored end time. Opening it moves that time forward, and a once-a-second
 * check clears it after it has passed; both steps broadcast the new state and then notify the
 * subject.
 */
#include "game/rewards/BuffInfo.h"

#include "engine/core/Log.h"
#include "framework/data/Subject.h"
#include "framework/events/BoostEvents.h"
#include "framework/events/EventManager.h"
#include "framework/persist/CfgKeys.h"
#include "framework/timing/CountDown.h"
#include "framework/util/Util.h"

#include <algorithm>

#include <fmt/format.h>

namespace {
constexpr float kProcessPeriodSecs = 1;
}

BuffInfo::BuffInfo(BuffType buffType, Tansy::Subject& changed)
    : mType(buffType),
      mChanged(changed),
      mEndTimeKey(std::make_unique<Tansy::LongCfgKey>("Buff_" + ToString(buffType) + "_EndTime", 0)),
      mCountDown(std::make_unique<Tansy::CountDown>(kProcessPeriodSecs, [this] { OnProcessBuff(); })) {}

BuffInfo::~BuffInfo() = default;

std::int64_t BuffInfo::mEndTime() const { return mEndTimeKey->Val(); }

// The end second itself no longer counts. This turns false at once, while the announcement waits
// for the next countdown firing.
bool BuffInfo::IsEffect() const { return Util::CurrentSeconds() < mEndTimeKey->Val(); }

std::int64_t BuffInfo::LeftTime() const { return mEndTimeKey->Val() - Util::CurrentSeconds(); }

double BuffInfo::LeftTimeOfDouble() const {
    return static_cast<double>(mEndTimeKey->Val()) - Util::CurrentSecondsOfDouble();
}

void BuffInfo::OpenBuffer(std::int64_t secs) {
    // With now at 1000 and the end at 1030, 60 seconds give 1090; with an end of 0 or 990 they
    // give 1060.
    mEndTimeKey->SetVal(std::max(Util::CurrentSeconds(), mEndTimeKey->Val()) + secs);
    Tansy::EventManager::Broadcast(LGEventProfitOpen(true));
    mChanged.Notify();
}

void BuffInfo::LogicUpdate() {
    if (mEndTimeKey->Val() > 0) mCountDown->Tick();
}

void BuffInfo::OnProcessBuff() {
    if (IsEffect()) return;
    engine::Log::Info(
        fmt::format("OnProcessBuff mBuffType {} EndTime{} Timeout", ToString(mType), mEndTimeKey->Val()));
    // Zero stops LogicUpdate from ticking, so the end is announced once. It is stored before the
    // broadcast, so listeners already see the buff as ended.
    mEndTimeKey->SetVal(0);
    Tansy::EventManager::Broadcast(LGEventProfitOpen(false));
    mChanged.Notify();
}
