/*
 * Carries the outcome of a rule check from the code that decides to the code that acts on it or
 * explains it. A result joins a yes or no, a reason and an optional payload of any type. The
 * builders set the flag to fit their case, and two shared constants serve the plain answers.
 */
#pragma once

#include "framework/util/EnumNames.h"

#include <any>

// Why an action may or may not be done now.
enum class CheckStatus {
    Success = 0,
    Fail = 1,
    Fail_CoinNotEnough = 2,
    Fail_MAX = 3,
    Fail_InvalidCondition = 4,
    Fail_NotLocked = 5,
    Fail_Locked = 6,
    Fail_Unlocked = 7,
    Fail_Wait = 8,
    Fail_NotExisted = 9,
    Fail_Existed = 10,
    Fail_DoNothing = 11,
    Fail_DiamondNotEnough = 12,
};
// The unnamed parameter only selects the overload by enum type. A new status needs its own row
// here as well as its enumerator.
constexpr auto EnumNamesOf(CheckStatus) {
    return MakeEnumNames<CheckStatus>({{CheckStatus::Success, "Success"},
                                       {CheckStatus::Fail, "Fail"},
                                       {CheckStatus::Fail_CoinNotEnough, "Fail_CoinNotEnough"},
                                       {CheckStatus::Fail_MAX, "Fail_MAX"},
                                       {CheckStatus::Fail_InvalidCondition, "Fail_InvalidCondition"},
                                       {CheckStatus::Fail_NotLocked, "Fail_NotLocked"},
                                       {CheckStatus::Fail_Locked, "Fail_Locked"},
                                       {CheckStatus::Fail_Unlocked, "Fail_Unlocked"},
                                       {CheckStatus::Fail_Wait, "Fail_Wait"},
                                       {CheckStatus::Fail_NotExisted, "Fail_NotExisted"},
                                       {CheckStatus::Fail_Existed, "Fail_Existed"},
                                       {CheckStatus::Fail_DoNothing, "Fail_DoNothing"},
                                       {CheckStatus::Fail_DiamondNotEnough, "Fail_DiamondNotEnough"}});
}

// The answer to "may the player do this now?", with an optional payload (a price, a ball).
struct CheckResult {
    // A default-constructed result is a refusal, so a check that fills in nothing does not grant
    // the action.
    bool mSuccess = false;
    CheckStatus mCheckStatus = CheckStatus::Fail;
    // Empty unless a payload was given. Reading needs the exact stored type: a price stored as
    // double comes back through any_cast<double>, while any_cast<int> by value throws
    // std::bad_any_cast.
    std::any mData;

    CheckResult() = default;
    CheckResult(bool res, CheckStatus checkStatus) : mSuccess(res), mCheckStatus(checkStatus) {}
    CheckResult(bool res, CheckStatus checkStatus, std::any data)
        : mSuccess(res), mCheckStatus(checkStatus), mData(std::move(data)) {}

    static CheckResult BuildFail(CheckStatus checkStatus) { return {false, checkStatus}; }
    static CheckResult BuildSuccess(std::any data) { return {true, CheckStatus::Success, std::move(data)}; }

    // Built once on the first call and shared by reference, so plain answers need no new object;
    // it stays valid until the program's static objects are destroyed.
    static inline const CheckResult& DefaultSuccess() {
        static const CheckResult result(true, CheckStatus::Success);
        return result;
    }
    static inline const CheckResult& DefaultFail() {
        static const CheckResult result(false, CheckStatus::Fail);
        return result;
    }
};
