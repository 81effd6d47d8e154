#pragma once

#include "game/model/HeroType.h"
#include "tables/RefHero.h"

#include <memory>
#include <optional>
#include <string>

namespace Tansy {
class BoolCfgKey;
class DoubleCfgKey;
class IntCfgKey;
template <class T>
class StateVal;
} // namespace Tansy

namespace Gyrell {

class FactoryInfo;

// The persisted record of one ball of one world: level, place, whether it is the special ball
// (with its fixed price and creation time), and its cached coins per checkpoint pass.
//
// Keys, with F the world number and ID the ball's ID: "Fac_F_Hero_ID_Pos" (only when the
// launcher's mUseOldMode is off; with it on, the ID is the place), "Fac_F_Hero_ID_lv",
// "Fac_F_Hero_ID_IsSpecial", "Fac_F_Hero_ID_SpecialPrice", "Fac_F_Hero_ID_CreatedSecs".
//
// The cached price is computed on its first read; from then on it follows the world's income
// level, the buff manager's double profit and the world's ball types by itself, so reading it
// (and earning with it) costs no computation.
class HeroInfo {
public:
    // Seconds a special ball lives after its creation (wall clock).
    static constexpr float kSpecialMaxSecs = 60;
    // Special balls' IDs are item IDs plus this, so they never meet place numbers.
    static constexpr int kSpecialIDOffset = 10000;
    // Growth per level of the base price beyond the launcher's price table: a ball is made of
    // three of the level below, and the shipped table grows about 3.5-fold per level.
    static constexpr double kPriceGrowthBeyondTable = 3.5;

    // Creates (or reloads) the keys of ball `heroID` of `factoryInfo` (borrowed: the world owns
    // its balls).
    HeroInfo(FactoryInfo& factoryInfo, int heroID);
    ~HeroInfo();
    HeroInfo(const HeroInfo&) = delete;
    HeroInfo& operator=(const HeroInfo&) = delete;

    FactoryInfo& mFactoryInfo() const { return *mFactory; }
    void SetmFactoryInfo(FactoryInfo& factoryInfo) { mFactory = &factoryInfo; }
    // The ball row of (world, level); empty when the table has none.
    const std::optional<RefHero>& mRefHero() const { return mRow; }
    void SetmRefHero(std::optional<RefHero> row) { mRow = std::move(row); }

    int mHeroID() const { return mID; }
    int mLevel() const;
    // Stores the level, reloads the row and recomputes the cached price.
    void SetmLevel(int level);
    int mLevelIndex() const { return mLevel() - 1; }
    HeroType mHeroType() const;

    bool mIsSpecialHero() const;
    void SetmIsSpecialHero(bool special);
    // The fixed price of a special ball.
    double mSpecialPrice() const;
    void SetmSpecialPrice(double price);
    // Creation time of a special ball, local wall-clock seconds (Util::CurrentSeconds).
    double mCreatedSecs() const;
    void SetmCreatedSecs(double secs);
    bool mIsExpired() const;
    float mSpecialMaxSecs() const { return kSpecialMaxSecs; }
    // Seconds a special ball has left, never below 0.
    float mSpecialLeftSecs() const;

    // Place on the track. With mUseOldMode the place is the ID and writing does nothing.
    int mHeroPos() const;
    void SetmHeroPos(int pos);
    // Position among the world's balls sorted by ID.
    int mHeroOrder() const;

    // Rolling on the track (granted by the scene), below the world's highest summonable level
    // and not special.
    bool CanMerge() const;
    // Coins per checkpoint pass: a special ball's fixed price, else the cached price.
    double UnitPrice();
    // Base coins per pass of a regular ball of `level` in world `facID`:
    // table price × 0.5 × (facID + 1); 0 below level 1.
    static double UnitPriceExpr(int facID, int level);
    // Resource path of the ball's template.
    std::string TemplatePath() const;

    // A checkpoint pass: credits UnitPrice to the current wallet and returns it.
    double TriggerAddCoin();
    // Raises the ball to `minLV` when below it and asks the scene to rebuild it.
    void TryUpgradeHero(int minLV);
    // The world deleted the ball: its keys (all but the position) leave the save file.
    void ClearData();
    // Stops the cached price observing its sources.
    void Dispose();

    Tansy::StateVal<double>& mStateUnitPrice() { return *mUnitPrice; }

    // Set by the ball's scene behaviour while it rolls on the track; never persisted.
    bool mCanMerge = false;

private:
    double ComputeUnitPrice() const;
    void ObservePriceSources();

    FactoryInfo* mFactory;
    int mID;
    std::optional<RefHero> mRow;
    std::unique_ptr<Tansy::IntCfgKey> mKeyHeroPos;  // only when mUseOldMode is off
    std::unique_ptr<Tansy::IntCfgKey> mKeyHeroLV;
    std::unique_ptr<Tansy::BoolCfgKey> mKeyIsSpecialHero;
    std::unique_ptr<Tansy::DoubleCfgKey> mKeySpecialPrice;
    std::unique_ptr<Tansy::DoubleCfgKey> mKeyCreatedSecs;
    std::unique_ptr<Tansy::StateVal<double>> mUnitPrice;
};

} // namespace Gyrell
