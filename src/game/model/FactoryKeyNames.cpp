/*
 * Builds save-file entry names by putting the world number, and for per-level names the ball
 * level, into fixed patterns; changing a pattern would cut existing saves off from their values.
 */
#include "game/model/FactoryKeyNames.h"

#include <fmt/format.h>

namespace Gyrell {

FactoryKeyNames FactoryKeyNames::For(int facID, bool useOldMode) {
    // Both lists fill the struct by position, so they must keep its field order.
    if (useOldMode) {
        return {fmt::format("Fac_Unlocked_{}", facID),
                fmt::format("Fac_Hero_Pos_{}", facID),
                facID == 1 ? std::string("Coin") : fmt::format("Fac_{}_Coin", facID),
                fmt::format("Fac_Income_{}", facID),
                fmt::format("Fac_Summon_Times_{}", facID),
                fmt::format("Fac_Merge_Times_{}", facID),
                fmt::format("Fac_Layout_Level_{}", facID)};
    }
    return {fmt::format("Fac_{}_Unlocked", facID), fmt::format("Fac_{}_HeroIDs", facID),
            fmt::format("Fac_{}_Coin", facID),     fmt::format("Fac_{}_Income", facID),
            fmt::format("Fac_{}_Summon", facID),   fmt::format("Fac_{}_Merge", facID),
            fmt::format("Fac_{}_Layout", facID)};
}

std::string FactoryKeyNames::HeroLevelRewarded(int facID, int level) {
    // World 2, level 5 gives Fac_2_HeroLV_5_Rewarded.
    return fmt::format("Fac_{}_HeroLV_{}_Rewarded", facID, level);
}

std::string FactoryKeyNames::HeroLevelType(int facID, int level) {
    return fmt::format("Fac_{}_HeroLV_{}_Type", facID, level);
}

} // namespace Gyrell
