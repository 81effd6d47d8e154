/*
 * Numbers the reward actions and pairs each number with its text name. The daily limits depend on
 * both halves: DailyLimitMgr subtracts the first enumerator from an action to index its array of
 * counters, and puts the action's name into the stored key. Changing a number or a name therefore
 * reaches beyond this header.
 */
#pragma once

#include "framework/util/EnumNames.h"

// The free (reward) variants of the game's actions. Stored as integers; the names also form
// the stored keys of the daily caps.
enum class CommonAdType {
    // The lowest value, which DailyLimitMgr uses as index 0; CommonAD_Merge, at 90, lands at index
    // 2. An action numbered below this one would fail its range assertion unless the manager's
    // first action is changed too.
    CommonAD_Income = 88,
    CommonAD_Size = 89,
    CommonAD_Merge = 90,
    CommonAD_Runner = 91,
    CommonAD_Fly_AddHero = 92,
    CommonAD_Fly_AutoCollect = 93,
    CommonAD_Fly_Boost = 94,
    CommonAD_Fly_Coin = 95,
    CommonAD_Fly_Profit = 96,
    CommonAD_Fly_Special = 97,
    CommonAD_Offline = 98,
    CommonAD_HeroSelect = 99,
    CommonAD_MissionSkip = 100,
    CommonAD_Multi = 101,
    CommonAD_UnlockNormal = 102,
    CommonAD_UnlockBlock = 103,
    CommonAD_UnlockRow = 104,
    CommonAD_Gift = 105,
    CommonAD_FloorReset = 106,
    CommonAD_UpgradeLabs = 107,
    CommonAD_UpgradeAttr = 108,
    CommonAD_Spin = 109,
    CommonAD_Relive = 110,
    CommonAD_SkipWait = 111,
    CommonAD_MoreBall = 112,
    // The highest value, at index 113 - 88 = 25, so the manager keeps 26 counters. An action added
    // after it needs the manager's last action moved along.
    CommonAD_MyBallReward = 113,
};
// Each text matches its enumerator's spelling. Renaming one gives the action a new daily key, so
// its count for the current day would start again at 0.
constexpr auto EnumNamesOf(CommonAdType) {
    return MakeEnumNames<CommonAdType>({
        {CommonAdType::CommonAD_Income, "CommonAD_Income"},
        {CommonAdType::CommonAD_Size, "CommonAD_Size"},
        {CommonAdType::CommonAD_Merge, "CommonAD_Merge"},
        {CommonAdType::CommonAD_Runner, "CommonAD_Runner"},
        {CommonAdType::CommonAD_Fly_AddHero, "CommonAD_Fly_AddHero"},
        {CommonAdType::CommonAD_Fly_AutoCollect, "CommonAD_Fly_AutoCollect"},
        {CommonAdType::CommonAD_Fly_Boost, "CommonAD_Fly_Boost"},
        {CommonAdType::CommonAD_Fly_Coin, "CommonAD_Fly_Coin"},
        {CommonAdType::CommonAD_Fly_Profit, "CommonAD_Fly_Profit"},
        {CommonAdType::CommonAD_Fly_Special, "CommonAD_Fly_Special"},
        {CommonAdType::CommonAD_Offline, "CommonAD_Offline"},
        {CommonAdType::CommonAD_HeroSelect, "CommonAD_HeroSelect"},
        {CommonAdType::CommonAD_MissionSkip, "CommonAD_MissionSkip"},
        {CommonAdType::CommonAD_Multi, "CommonAD_Multi"},
        {CommonAdType::CommonAD_UnlockNormal, "CommonAD_UnlockNormal"},
        {CommonAdType::CommonAD_UnlockBlock, "CommonAD_UnlockBlock"},
        {CommonAdType::CommonAD_UnlockRow, "CommonAD_UnlockRow"},
        {CommonAdType::CommonAD_Gift, "CommonAD_Gift"},
        {CommonAdType::CommonAD_FloorReset, "CommonAD_FloorReset"},
        {CommonAdType::CommonAD_UpgradeLabs, "CommonAD_UpgradeLabs"},
        {CommonAdType::CommonAD_UpgradeAttr, "CommonAD_UpgradeAttr"},
        {CommonAdType::CommonAD_Spin, "CommonAD_Spin"},
        {CommonAdType::CommonAD_Relive, "CommonAD_Relive"},
        {CommonAdType::CommonAD_SkipWait, "CommonAD_SkipWait"},
        {CommonAdType::CommonAD_MoreBall, "CommonAD_MoreBall"},
        {CommonAdType::CommonAD_MyBallReward, "CommonAD_MyBallReward"},
    });
}
