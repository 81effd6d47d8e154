/*
 * Registers debug-menu entries that act on the running game. The callbacks capture nothing and
 * look up their managers when they run, so registering them touches no game state. World entries
 * take the current world from CurWorld, ask it whether the step is possible and then call its
 * success handler directly, or show a tip when it is not. The two fill entries instead start
 * FillWorld, a routine that goes on over later frames after the callback has returned.
 */
#include "app/DevCommands.h"

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "framework/debug/DebugMgr.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "framework/quality/DynamicFrameMgr.h"
#include "framework/timing/CoDelegator.h"
#include "framework/util/Format.h"
#include "framework/util/Util.h"
#include "game/model/CoinMgr.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/FactoryMgr.h"
#include "game/rewards/BufferMgr.h"
#include "game/rewards/FlyMgr.h"
#include "game/rewards/PlayTimeMgr.h"
#include "ui/MsgTipWindow.h"

namespace {

using Gyrell::FactoryDataMgr;
using Gyrell::FactoryInfo;

// Null when the data manager does not exist, so callers test the result before using it.
FactoryInfo* CurWorld() {
    return FactoryDataMgr::HasInstance() ? FactoryDataMgr::Instance()->CurFactoryInfo() : nullptr;
}

void Tip(const char* text) {
    if (MsgTipWindow* tip = MsgTipWindow::Instance()) tip->ShowTip(text);
}

// Seconds between two balls of a fill.
constexpr double kFillInterval = 0.2;

// The current world's layout to its top level, then a ball every 0.2 s while one fits: of the
// top summon level, or of a random level up to it.
engine::Routine FillWorld(bool randomLevel) {
    // A locked world skips the enlarging loop below, so its layout stays as it is.
    FactoryInfo* world = CurWorld();
    if (!world) co_return;
    // Step by step, without the pause a player waits between two enlargements.
    while (world->IsUnlock() && !world->IsMaxLayoutLevel()) world->OnSuccessUpLayout();
    while (true) {
        // Looked up again for each ball: during the wait the current world can change or its
        // manager go away. After a switch the fill carries on in the new world, whose layout it
        // does not enlarge.
        world = CurWorld();
        // The loop's only way out: no current world, or one that refuses another ball.
        if (!world || !world->CanADSummonUp().mSuccess) co_return;
        const int top = world->MaxSummonHeroLevel();
        // The upper bound is exclusive, hence the + 1: with a top level of 5, Range(1, 6) gives 1
        // to 5.
        world->OnSuccessUpSummon(randomLevel ? engine::Random::Range(1, top + 1) : top, false);
        co_await engine::Seconds(kFillInterval);
    }
}

// Without a coin manager the amount is dropped silently.
void AddCoins(double amount) {
    if (CoinMgr* coins = CoinMgr::Instance()) coins->AddCoin(amount);
}

} // namespace

void RegisterGameDevCommands(Tansy::DebugMgr& debug) {
    debug.AddDebugMenu("升级size-Z", "z", [] {
        FactoryInfo* world = CurWorld();
        if (world && world->CanADUpLayout().mSuccess)
            world->OnSuccessUpLayout();
        else
            Tip("升级size失败");
    });
    debug.AddDebugMenu("召唤-X", "x", [] {
        FactoryInfo* world = CurWorld();
        if (world && world->CanADSummonUp().mSuccess)
            world->OnSuccessUpSummon(world->mSummonDefaultLV(), false);
        else
            Tip("召唤失败");
    });
    debug.AddDebugMenu("合成-C", "c", [] {
        FactoryInfo* world = CurWorld();
        if (world && world->IsUnlock() && world->CheckMergeHeroNum() > 0)
            world->OnSuccessMergeHero();
        else
            Tip("合成失败");
    });
    debug.AddDebugMenu("满级全部-V", "v", [] { CoDelegator::StartRoutine(FillWorld(false)); });
    debug.AddDebugMenu("满级随机-B", "b", [] { CoDelegator::StartRoutine(FillWorld(true)); });
    debug.AddDebugMenu("特殊球-C", "c", [] { Tansy::EventManager::Broadcast(UIEventSpecialHeroByAD()); });
    // Play time and coins read as 0 while their managers do not exist.
    debug.DebugForever([] {
        const int minutes = PlayTimeMgr::HasInstance() ? PlayTimeMgr::Instance()->mPlayMinutes() : 0;
        const double coins = CoinMgr::HasInstance() ? CoinMgr::Instance()->mCoin() : 0;
        return Format("minute:{0},totalcoins:{1},income:{2},", minutes, Util::ShortStr(coins),
                      Util::ShortStr(FactoryMgr::Instance().IncomeBasePerSec()));
    });
}

void RegisterBaseDevCommands(Tansy::DebugMgr& debug) {
    debug.AddDebugMenu("清除", [] { DataMgr::Instance()->ClearData(); });
    // Two hours are 7200 seconds: a base income of 50 a second adds 360,000 coins.
    debug.AddDebugMenu("二小时-A", "a", [] { AddCoins(FactoryMgr::Instance().IncomeBasePerSec() * 7200); });
    debug.AddDebugMenu("加钱-Q", "q", [] { AddCoins(1e96); });
    // A single-precision 1e30, as the menu has always added.
    debug.AddDebugMenu("钻石-W", "w", [] { DataMgr::Instance()->AddDiamond(static_cast<double>(1e30f)); });
    // Each use doubles the speed, 1, 2, 4, 8, then returns to 1. A scale of 0 stays 0, since
    // doubling cannot raise it.
    debug.AddDebugMenu("加速-s", "s", [] {
        const float scale = engine::Time::timeScale();
        engine::Time::SetTimeScale(scale >= 8 ? 1 : scale * 2);
    });
    debug.AddDebugMenu("Dynamic", [] {
        if (Tansy::DynamicFrameMgr* frameMgr = Tansy::DynamicFrameMgr::Instance()) frameMgr->IncForceDynamic();
    });
    debug.AddDebugMenu("OpenBoost-R", "r", [] {
        if (BufferMgr::HasInstance()) BufferMgr::Instance()->OpenBoost();
    });
    debug.AddDebugMenu("飞行-T", "t", [] {
        if (FlyMgr::IsEnabled && FlyMgr::HasInstance()) FlyMgr::Instance()->OpenFly();
    });
}
