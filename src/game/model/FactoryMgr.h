#pragma once

#include "framework/singleton/SXSingleton.h"

#include <string>

class ICoin;
class IModeFacory;
class IModeHero;
class IModeIncome;

// A thin facade over the factory roster's small interfaces, so framework-level code reaches
// the roster without knowing it. The game's set-up registers the roster as income, factory and
// ball source; the coin source stays empty (coins go through the coin manager). Without a
// registered source the queries answer 0, false or "".
class FactoryMgr : public SXSingleton<FactoryMgr> {
public:
    // The sources are borrowed and outlive the facade's use of them.
    void RegIncome(IModeIncome* mgr) { mIModeIncome = mgr; }
    void RegFactory(IModeFacory* mgr) { mIModeFacory = mgr; }
    void RegCoin(ICoin* mgr) { mICoin = mgr; }
    void RegHero(IModeHero* mgr) { mIModeHero = mgr; }

    double IncomeBasePerSec() const;
    int CurFacID() const;
    bool mCanUnlock() const;
    bool mIsUnlock() const;
    bool UnlockCurWorld();
    int CurMaxHeroLevel() const;
    std::string CurMaxHeroShowTemplate() const;

    IModeIncome* mIModeIncome = nullptr;
    IModeFacory* mIModeFacory = nullptr;
    ICoin* mICoin = nullptr;
    IModeHero* mIModeHero = nullptr;
};
