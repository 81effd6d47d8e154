#pragma once

#include "tables/InsertionOrderedMap.h"
#include "tables/RefBase.h"

#include <optional>
#include <string>

namespace Gyrell {

// One ball level of one world in the ball table (key field "HeroID"). Worlds beyond the
// factory table wrap onto listed worlds, and levels above a world's listed ones reuse its
// listed rows cyclically.
class RefHero : public RefBase {
public:
    std::string GetFirstKeyName() const override { return "HeroID"; }
    void LoadByLine(const TableRow& value, int line) override;

    // Unique row number.
    int HeroID() const { return mHeroID; }
    void SetHeroID(int heroID) { mHeroID = heroID; }
    // World the row belongs to.
    int FactoryID() const { return mFactoryID; }
    void SetFactoryID(int factoryID) { mFactoryID = factoryID; }
    // Ball level, from 1.
    int Level() const { return mLevel; }
    void SetLevel(int level) { mLevel = level; }
    // Object templates of a ball of this level, one per ball type.
    const std::string& Template_Normal() const { return mTemplateNormal; }
    void SetTemplate_Normal(std::string name) { mTemplateNormal = std::move(name); }
    const std::string& Template_Rare() const { return mTemplateRare; }
    void SetTemplate_Rare(std::string name) { mTemplateRare = std::move(name); }
    const std::string& Template_Legend() const { return mTemplateLegend; }
    void SetTemplate_Legend(std::string name) { mTemplateLegend = std::move(name); }

    // The loaded rows by HeroID, in file order; filled once at start-up.
    static InsertionOrderedMap<int, RefHero>& CacheMap();

    // Ball levels the table lists for the world `facID` maps onto: 16 for listed worlds 1-4,
    // 8 for every other world.
    static int MaxRefHeroLevel(int facID);
    // The listed level `level` maps onto: ((level - 1) mod MaxRefHeroLevel(facID)) + 1, the
    // remainder taking the dividend's sign.
    static int LoopLevel(int facID, int level);
    // The row of (`facID`, `level`), searched in file order: the row itself; else the wrapped
    // world's row of that level as a copy with FactoryID = `facID`; else the wrapped world's row
    // of the wrapped level as a copy with FactoryID = `facID` and Level = `level`. Copies are
    // made anew on each call and never cached. Nothing, logged, when no row fits. Scans the
    // whole cache up to three times.
    static std::optional<RefHero> GetByKeys(int facID, int level);

private:
    int mHeroID = 0;
    int mFactoryID = 0;
    int mLevel = 0;
    std::string mTemplateNormal;
    std::string mTemplateRare;
    std::string mTemplateLegend;
};

} // namespace Gyrell
