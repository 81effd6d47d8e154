#pragma once

#include <string>

// Small views of the factory roster for code that must not depend on it (coin window, reward
// windows, developer commands). The roster implements all of them.

class IModeIncome {
public:
    virtual ~IModeIncome() = default;
    // Coins per second of the current world.
    virtual double IncomeBasePerSec() const = 0;
};

class IModeFacory {
public:
    virtual ~IModeFacory() = default;
    virtual int CurFacID() const = 0;
    virtual bool mIsUnlock() const = 0;
    virtual bool mCanUnlock() const = 0;
    // Pays for the current world, unlocks it and enters it; false (with a tip) when it cannot.
    virtual bool UnlockCurWorld() = 0;
};

class IModeHero {
public:
    virtual ~IModeHero() = default;
    virtual int CurMaxHeroLevel() const = 0;
    virtual std::string CurMaxHeroShowTemplate() const = 0;
};
