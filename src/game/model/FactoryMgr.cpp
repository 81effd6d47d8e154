/*
 * Passes each query to its registered source and tests the pointer on every call, so a source may
 * be registered late or replaced at run time; UnlockCurWorld is the one call here that asks for a
 * change.
 */
#include "game/model/FactoryMgr.h"

#include "game/model/FactoryModes.h"

double FactoryMgr::IncomeBasePerSec() const { return mIModeIncome ? mIModeIncome->IncomeBasePerSec() : 0; }
int FactoryMgr::CurFacID() const { return mIModeFacory ? mIModeFacory->CurFacID() : 0; }
bool FactoryMgr::mCanUnlock() const { return mIModeFacory && mIModeFacory->mCanUnlock(); }
bool FactoryMgr::mIsUnlock() const { return mIModeFacory && mIModeFacory->mIsUnlock(); }
bool FactoryMgr::UnlockCurWorld() { return mIModeFacory && mIModeFacory->UnlockCurWorld(); }
int FactoryMgr::CurMaxHeroLevel() const { return mIModeHero ? mIModeHero->CurMaxHeroLevel() : 0; }
std::string FactoryMgr::CurMaxHeroShowTemplate() const {
    return mIModeHero ? mIModeHero->CurMaxHeroShowTemplate() : std::string();
}
