#pragma once

#include "framework/util/EnumNames.h"

#include <string>
#include <string_view>
#include <vector>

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

// The tuning values the economy reads: prices, costs, the key scheme and the resource folder.
// The launcher carries the record in use and fills it from the tuning asset; the model reads
// it through Current() and never reaches the launcher itself. The defaults below are the
// game's own values and apply while no launcher has started.
struct ModelSettings {
    // The record the launcher has published, or the defaults when none has.
    static const ModelSettings& Current();
    // The launcher's record, or null while no launcher has published one (for readers whose
    // own defaults apply without a launcher).
    static const ModelSettings* Published();
    // Publishes `settings` (owned by the caller, which withdraws it before it dies); null
    // returns to the defaults.
    static void Use(const ModelSettings* settings);

    // Every resource path of the game is mProjectShortName + "/" + path.
    std::string ProjectResPath(std::string_view path) const;

    std::string mProjectShortName = "Gyrell";
    double mBaseFacUnlockCost = 8000000;
    int mDefaultSizeLevel = 1;
    std::vector<double> mBaseLayoutUnlockCosts{0, 1000, 8000, 36000, 144000, 432000, 1000000, 4000000};
    HeroMaxLevelRelateType mHeroMaxLevelRelateType = HeroMaxLevelRelateType::ChangeBySize;
    HeroSummonLevelRelateType mHeroSummonLevelRelateType = HeroSummonLevelRelateType::Fixed2One;
    int mHeroSummonLevelRelateVal = 3;
    std::vector<double> mBaseHeroPrice{4, 14, 48, 168, 588, 2058, 7200, 25200, 88200, 308000};
    bool mUseOldMode = true;  // the older per-world key names
    // The merge animation: distance, seconds of flight, rotation and effect, radius, degrees.
    float mDisForMerge = 10;
    float mMergeFlyTime = 0.3f;
    float mMergeRotationTime = 1;
    float mMergeEffectTime = 0.5f;
    float mMergeRadius = 1;
    float mRotationAngles = 1000;
};

} // namespace Gyrell
