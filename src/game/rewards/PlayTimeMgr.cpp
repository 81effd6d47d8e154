/*
 * Gathers frame time and moves a saved total on in steps of BroadcastInterval, sending an event
 * after each step so that listeners already read the new total. A second saved key holds the
 * moment of the first start, from which the day count is taken. Init creates both keys, so every
 * getter that reads them needs it to have run.
 */
#include "game/rewards/PlayTimeMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "framework/persist/CfgKeys.h"
#include "framework/util/Format.h"
#include "framework/util/Util.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

PlayTimeMgr::PlayTimeMgr() = default;
PlayTimeMgr::~PlayTimeMgr() = default;

void PlayTimeMgr::Init() {
    mKeyPlaySecs = std::make_unique<Tansy::DoubleCfgKey>("Global_PlaySecs", 0);
    // Play time only grows from 0: anything else is a damaged save entry.
    if (!(mKeyPlaySecs->Val() >= 0) || !std::isfinite(mKeyPlaySecs->Val())) {
        // Reached for negative values, for NaN, which fails every comparison, and for infinity.
        engine::Log::Warning(fmt::format("The save entry \"Global_PlaySecs\" holds {}, which no play can produce; 0 is used.",
                                         mKeyPlaySecs->Val()));
        mKeyPlaySecs->SetVal(0);
    }
    mKeyPlayStartTime = std::make_unique<Tansy::LongCfgKey>("Global_PlayStartTime", 0);
    // 0 stands for never started, so the stamp is written once and later runs leave it alone.
    if (mKeyPlayStartTime->Val() == 0) {
        mKeyPlayStartTime->SetVal(Util::CurrentSeconds());
        mIsFirstPlay = true;
    }
    engine::Log::Info(Format("mIsFirstPlay {0}", mIsFirstPlay));
    mPassTime = 0;
    IsEnabled = true;
}

void PlayTimeMgr::LogicUpdate() {
    mPassTime += engine::Time::deltaTime();
    if (mPassTime <= BroadcastInterval) return;
    // Subtracting instead of zeroing keeps the excess: 10.25 s gathered leaves 0.25 s for the next
    // step.
    mPassTime -= BroadcastInterval;
    mKeyPlaySecs->SetVal(mKeyPlaySecs->Val() + BroadcastInterval);
    mLGPlayTimeChange.mNewVal = mKeyPlaySecs->Val();
    Tansy::EventManager::Broadcast(mLGPlayTimeChange);
    LogBroadcast(mKeyPlaySecs->Val());
}

void PlayTimeMgr::LogBroadcast(double total) {
    // Whole totals below 10^15 print as their digits in the game's number form too; they are
    // written into the kept line so the broadcast every 10 s takes nothing from the heap.
    if (total >= 0 && total < 1e15 && total == std::floor(total)) {
        mLogLine.assign("Notify LGPlayTimeChange ");
        fmt::format_to(std::back_inserter(mLogLine), "{}", static_cast<std::int64_t>(total));
        engine::Log::Info(mLogLine);
    } else {
        engine::Log::Info(Format("Notify LGPlayTimeChange {0}", total));
    }
}

double PlayTimeMgr::mPlaySecs() const { return mKeyPlaySecs->Val(); }

// The fraction is cut off, so 110 s count as 1 minute.
int PlayTimeMgr::mPlayMinutes() const { return static_cast<int>(mPlaySecs() / 60); }

int PlayTimeMgr::mPlayDays() const {
    // Counts full spans of 86400 s, not calendar dates: 90000 s after the start gives 1.
    return static_cast<int>((Util::CurrentSeconds() - mKeyPlayStartTime->Val()) / 86400);
}

std::int64_t PlayTimeMgr::mPlayStartTime() const { return mKeyPlayStartTime->Val(); }
