/*
 * Resets the model's singletons between runs and turns their current state into JSON. WorldsState
 * builds the dump from the top down: the buffs, then the roster's worlds, each with its nested
 * list of balls. The dump reads the managers through their getters, and what it can report depends
 * on which of them exist at that moment.
 */
#include "game/model/ModelManagers.h"

#include "game/model/CoinBean.h"
#include "game/model/CoinMgr.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/FactoryMgr.h"
#include "game/model/HeroInfo.h"
#include "game/rewards/BufferMgr.h"

#include <nlohmann/json.hpp>

void ResetModelManagers() {
    Gyrell::FactoryDataMgr::DestroyInstance();
    CoinMgr::DestroyInstance();
    // The enabled flag is a static and not part of the instance, so it is cleared separately from
    // the destruction above.
    CoinMgr::IsEnabled = false;
    BufferMgr::DestroyInstance();
    BufferMgr::IsEnabled = false;
    FactoryMgr::DestroyInstance();
}

namespace {

nlohmann::json BallState(Gyrell::HeroInfo& hero) {
    return {{"id", hero.mHeroID()},
            {"level", hero.mLevel()},
            {"place", hero.mHeroPos()},
            {"special", hero.mIsSpecialHero()},
            {"secondsLeft", hero.mIsSpecialHero() ? hero.mSpecialLeftSecs() : 0.0f}};
}

nlohmann::json WorldState(const Gyrell::FactoryInfo& world) {
    // Made an array explicitly, so a world without balls gives [] and not null.
    nlohmann::json balls = nlohmann::json::array();
    for (const auto& hero : world.mHeros()) balls.push_back(BallState(*hero));
    return {{"id", world.RefFactoryID()},
            {"unlocked", world.IsUnlock()},
            {"coins", world.mCoinBean().mCoin()},
            {"totalCoins", world.mCoinBean().mTotalCoin()},
            {"layout", world.mLayoutLevel()},
            {"income", world.mIncomeLevel()},
            {"summons", world.mSummonTimes()},
            {"merges", world.mMergeTimes()},
            {"balls", balls}};
}

nlohmann::json BuffState() {
    // Without a buff manager the dump holds an empty object, so readers must expect the three
    // entries to be absent.
    if (!BufferMgr::HasInstance()) return nlohmann::json::object();
    const BufferMgr& buffs = *BufferMgr::Instance();
    // GetBoostTime is the length minus the elapsed time, and the elapsed time is 0 while the boost
    // is off, so a 60-second boost would read as 60 left; hence the check. The profit query
    // returns 0 by itself.
    return {{"boost", {{"open", buffs.BoostOpen()}, {"secondsLeft", buffs.BoostOpen() ? buffs.GetBoostTime() : 0.0f}}},
            {"autoCollect",
             {{"open", buffs.AutoCollectOpen()},
              {"secondsLeft", buffs.AutoCollectOpen() ? buffs.GetAutoCollectTime() : 0.0f}}},
            {"profit", {{"open", buffs.ProfitOpen()}, {"secondsLeft", buffs.QueryProfitMultiTime()}}}};
}

} // namespace

nlohmann::json WorldsState() {
    nlohmann::json state = nlohmann::json::object();
    state["buffs"] = BuffState();
    // The roster is made after the data manager's Init, so its keys exist from then on.
    if (!Gyrell::FactoryDataMgr::HasInstance()) return state;
    if (DataMgr::IsEnabled()) state["diamonds"] = DataMgr::Instance()->mDiamond();
    const Gyrell::FactoryDataMgr& roster = *Gyrell::FactoryDataMgr::Instance();
    state["current"] = roster.CurFacID();
    nlohmann::json worlds = nlohmann::json::array();
    for (const auto& [facID, world] : roster.mFactoryDic()) worlds.push_back(WorldState(*world));
    state["list"] = worlds;
    return state;
}
