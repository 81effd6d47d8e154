#pragma once

#include <string>

namespace Gyrell {

// The save-file entry names of one world's keys. The launcher's mUseOldMode (on by default)
// selects the older scheme, which saves of earlier versions use:
//
//   key          old scheme                       new scheme
//   unlocked     Fac_Unlocked_F                   Fac_F_Unlocked
//   ball IDs     Fac_Hero_Pos_F                   Fac_F_HeroIDs
//   balance      Coin (world 1), else Fac_F_Coin  Fac_F_Coin          (total: balance + "_Total")
//   income       Fac_Income_F                     Fac_F_Income
//   summons      Fac_Summon_Times_F               Fac_F_Summon
//   merges       Fac_Merge_Times_F                Fac_F_Merge
//   layout       Fac_Layout_Level_F               Fac_F_Layout
//
// The per-level keys are the same in both: Fac_F_HeroLV_L_Rewarded and Fac_F_HeroLV_L_Type.
struct FactoryKeyNames {
    std::string unlocked;
    std::string heroIDs;
    std::string coin;
    std::string income;
    std::string summon;
    std::string merge;
    std::string layout;

    static FactoryKeyNames For(int facID, bool useOldMode);
    static std::string HeroLevelRewarded(int facID, int level);
    static std::string HeroLevelType(int facID, int level);
};

} // namespace Gyrell
