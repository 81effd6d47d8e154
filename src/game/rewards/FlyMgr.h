#pragma once

#include "framework/singleton/LogicSingleton.h"
#include "game/rewards/FlyBtnLogic.h"
#include "game/rewards/FlyRewardType.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

// The flying reward's schedule: MaxShowFlyTime seconds of frame time after the previous flyer
// has gone (and after start-up) a new flyer appears carrying one kind drawn from the enabled
// ones; plus the side-button timer of every kind.
class FlyMgr : public LogicSingleton<FlyMgr> {
public:
    // Whether a ball may be added to the current world now.
    using FuncCheckAddHero = std::function<bool()>;

    // Switched on by the launcher's pre-init and again by Init; the launcher creates and ticks
    // the manager only while it is set.
    static inline bool IsEnabled = false;

    FlyMgr();
    ~FlyMgr() override;

    void Init() override;
    void Clear() {}
    // Once per frame, after the coin manager: the flyer's timer, then every side button.
    void LogicUpdate();

    // Makes a flyer appear now and restarts the timer. The kind is drawn from
    // FlyCandidates(); when none is left (every configured kind filtered out) no flyer
    // appears and the next try comes a full interval later.
    void OpenFly();
    // A flyer is on screen; the flyer clears it when it leaves.
    bool IsShowFly() const { return mIsShowFly; }
    void SetIsShowFly(bool isShow) { mIsShowFly = isShow; }
    // What the flyer on screen (or the last one) carries.
    FlyRewardType curRewardType() const { return mCurRewardType; }

    // Every kind but AddHero; AddHero while the installed check allows a ball (or none is
    // installed).
    bool IsFlyTypeEnable(FlyRewardType flyRewardType) const;
    // The configured kinds a flyer may carry now, in configured order: enabled, and without
    // the boost that is running already (speed boost, double profit, auto collect).
    const std::vector<FlyRewardType>& FlyCandidates();

    // The side button of a kind; AddHero's only opens while a ball may be added.
    void OpenFlyBtn(FlyRewardType flyRewardType);
    void CloseFlyBtn(FlyRewardType flyRewardType);
    FlyBtnLogic& FlyBtn(FlyRewardType flyRewardType) { return mFlyBtnLogics.at(flyRewardType); }

    // One timer for every kind, in enumeration order (read by the main window).
    std::map<FlyRewardType, FlyBtnLogic> mFlyBtnLogics;
    // Installed by the factory roster; may be empty.
    FuncCheckAddHero mFuncCheckAddHero;
    // Frame seconds counted towards the next flyer.
    float curShowFlyTime = 0;

private:
    std::optional<FlyRewardType> DrawFlyRewardType();

    bool mIsShowFly = false;
    FlyRewardType mCurRewardType = FlyRewardType::Coin;
    std::vector<FlyRewardType> mCandidates;  // reused by every draw
};
