#pragma once

#include "framework/singleton/LogicSingleton.h"
#include "game/model/CheckResult.h"
#include "game/model/FactoryModes.h"
#include "game/model/ICoin.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

struct UIEventEnterNextWorld;
struct UIEventHeroSelected;
struct UIEventSpecialHeroByAD;
struct UIEventSummonHeroByAD;
namespace Tansy {
class IntCfgKey;
}

namespace Gyrell {

class FactoryInfo;

// The chosen ball skin; stored, not otherwise used by the rules.
enum class HeroSkin : int { Basic = 0, Skin1 = 1, Skin2 = 2 };

// The roster of worlds: every world's FactoryInfo (the listed ones from start-up, later ones
// created on first request from a wrapped table row and kept for the run), the current world
// ("FacMgr_CurFacID"), stepping between worlds, unlocking the next one (world W is paid for
// with the coins of world W − 1), the bus events that add balls to the current world, and the
// special balls' expiry in every world.
class FactoryDataMgr : public LogicSingleton<FactoryDataMgr>,
                       public ICoin,
                       public IModeIncome,
                       public IModeFacory,
                       public IModeHero {
public:
    static constexpr int kMaxFactoryID = 2147483647;
    static constexpr int kMinFactoryID = 1;

    FactoryDataMgr();
    ~FactoryDataMgr() override;

    // Also hands the flying-reward manager (created before the roster) the check whether a
    // ball may be added now: the current world's CanADSummonUp.
    void Init() override;
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}
    // Once per frame: special-ball expiry in every world, in ascending world order.
    void LogicUpdate();

    // The world `facID`, created on first request; null outside [1, 2147483647] or when the
    // factory table has no row for it.
    FactoryInfo* FactoryOfID(int facID) const;
    FactoryInfo* CurFactoryInfo() const { return FactoryOfID(CurFacID()); }
    const std::map<int, std::unique_ptr<FactoryInfo>>& mFactoryDic() const { return mWorlds; }

    int CurFacID() const override;
    double IncomePerSec() const;
    double IncomeBasePerSec() const override;
    // The current world's wallet; null when there is no current world.
    CoinBean* mCoinBean() override;
    int CurMaxHeroLevel() const override;
    std::string CurMaxHeroShowTemplate() const override;

    HeroSkin mHeroSkin() const;
    void SetmHeroSkin(HeroSkin skin);
    int MaxFactoryID() const { return mMaxFactoryID; }
    int MinFactoryID() const { return mMinFactoryID; }

    // ---- Navigation --------------------------------------------------------------------
    bool IsShowPre() const;
    bool IsShowNext() const;
    bool IsShowUnlock() const;
    // One world on (or back) and the FactoryChange message. Locked worlds may be entered: they
    // show their unlock offer. The number stays within [1, 2147483647].
    void NextFactor(bool isNext);

    // ---- Unlocking ---------------------------------------------------------------------
    // mBaseFacUnlockCost × 2 × (facID − 1).
    double UnlockCost(int facID) const;
    // Compared with the coins of world facID − 1.
    CheckResult CanUnlock(int facID) const;
    // Compared with the coin manager's balance (the current world's).
    CheckResult CanUnlockByGlobal(int facID) const;
    // False, with the "Msg_CheckFailed" tip, when the check fails.
    bool TryUnlock(int facID);
    bool TryUnlockByGlobal(int facID);
    bool UnlockAndEnter(int facID);
    bool UnlockCurWorld() override { return UnlockAndEnter(CurFacID()); }
    bool mIsUnlock() const override;
    bool mCanUnlock() const override { return CanUnlock(CurFacID()).mSuccess; }
    float mBannerHeight() const { return 0; }

    Tansy::IntCfgKey& mKeyCurFacID() const { return *mCurFacKey; }

private:
    void OnSummonHeroByAD(const UIEventSummonHeroByAD&);
    void OnHeroSelected(const UIEventHeroSelected& evt);
    void OnEnterNextWorld(const UIEventEnterNextWorld&);
    void OnSpecialHeroByAD(const UIEventSpecialHeroByAD&);
    void SetCurFacID(int facID);
    void ShowCheckFailedTip() const;

    // Created on demand by lookups, hence mutable.
    mutable std::map<int, std::unique_ptr<FactoryInfo>> mWorlds;
    std::unique_ptr<Tansy::IntCfgKey> mCurFacKey;
    std::unique_ptr<Tansy::IntCfgKey> mKeyHeroSkin;
    int mMaxFactoryID = kMaxFactoryID;
    int mMinFactoryID = kMinFactoryID;
};

} // namespace Gyrell
