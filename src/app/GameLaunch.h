#pragma once

#include "app/Launch.h"
#include "framework/util/EnumNames.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TuningSettings;

// How the highest ball level a factory can summon is found.
enum class HeroMaxLevelRelateType { Fixed = 0, ChangeBySize = 1, Unlimited = 2 };
constexpr auto EnumNamesOf(HeroMaxLevelRelateType) {
    return MakeEnumNames<HeroMaxLevelRelateType>({{HeroMaxLevelRelateType::Fixed, "Fixed"},
                                                  {HeroMaxLevelRelateType::ChangeBySize, "ChangeBySize"},
                                                  {HeroMaxLevelRelateType::Unlimited, "Unlimited"}});
}

// How the summon level is reset.
enum class HeroSummonLevelRelateType { Fixed2One = 0, ChangeByHeroMax = 1, ChangeBySummonTimes = 2 };
constexpr auto EnumNamesOf(HeroSummonLevelRelateType) {
    return MakeEnumNames<HeroSummonLevelRelateType>(
        {{HeroSummonLevelRelateType::Fixed2One, "Fixed2One"},
         {HeroSummonLevelRelateType::ChangeByHeroMax, "ChangeByHeroMax"},
         {HeroSummonLevelRelateType::ChangeBySummonTimes, "ChangeBySummonTimes"}});
}

namespace Gyrell {

// The game's launcher: fills the start-up hooks and carries the economy's tuning values.
class GameLaunch : public Launch<GameLaunch> {
public:
    // Applies the launcher's part of the tuning asset over the defaults below.
    GameLaunch();
    ~GameLaunch() override;

    // The background music and the button click, through the data manager's switches.
    void PlayMusic();
    void StopMusic();
    void PlayButtonSound();

    // Tuning values; the constructor sets the defaults, a settings asset may override them.
    double mBaseFacUnlockCost = 8000000;
    int mDefaultSizeLevel = 1;
    std::vector<double> mBaseLayoutUnlockCosts{0, 1000, 8000, 36000, 144000, 432000, 1000000, 4000000};
    HeroMaxLevelRelateType mHeroMaxLevelRelateType = HeroMaxLevelRelateType::ChangeBySize;
    HeroSummonLevelRelateType mHeroSummonLevelRelateType = HeroSummonLevelRelateType::Fixed2One;
    int mHeroSummonLevelRelateVal = 3;
    std::vector<double> mBaseHeroPrice{4, 14, 48, 168, 588, 2058, 7200, 25200, 88200, 308000};
    bool mUseOldMode = true;
    float mDisForMerge = 10;
    float mMergeFlyTime = 0.3f;
    float mMergeRotationTime = 1;
    float mMergeEffectTime = 0.5f;
    float mMergeRadius = 1;
    float mRotationAngles = 1000;

    // Game hooks of the per-frame tick.
    bool mIsUpdateFactoryDataMgr = true;
    bool mIsUpdateFactoryViewMgr = true;

    // The tuning asset as read at creation.
    const TuningSettings& Tuning() const { return *mTuning; }

protected:
    void OnVersionInit(const std::string& ver) override;
    void OnVersionUpgrade(const std::string& oldVer, const std::string& newVer) override;
    void OnPreInit() override;
    void OnProcessRefDatas(std::vector<engine::Routine>& co_list) override;
    void OnInitLogic() override;
    void OnLogicUpdate() override;

private:
    // The tuning asset as read at creation; its data-manager part is applied on the first frame.
    std::unique_ptr<TuningSettings> mTuning;
};

} // namespace Gyrell
