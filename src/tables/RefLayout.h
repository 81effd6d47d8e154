#pragma once

#include "tables/InsertionOrderedMap.h"
#include "tables/RefBase.h"

#include <optional>
#include <string>

namespace Gyrell {

// One layout (size) level of one world in the layout table (key field "LayoutID"). Worlds
// beyond the factory table wrap onto listed worlds; layout levels do not wrap.
class RefLayout : public RefBase {
public:
    // Layout levels of every world.
    static constexpr int kMaxLayoutLevel = 16;

    std::string GetFirstKeyName() const override { return "LayoutID"; }
    void LoadByLine(const TableRow& value, int line) override;

    // Unique row number.
    int LayoutID() const { return mLayoutID; }
    void SetLayoutID(int layoutID) { mLayoutID = layoutID; }
    // World the row belongs to.
    int FactoryID() const { return mFactoryID; }
    void SetFactoryID(int factoryID) { mFactoryID = factoryID; }
    // Layout level, from 1.
    int Level() const { return mLevel; }
    void SetLevel(int level) { mLevel = level; }
    // Object template of the track layout at this level.
    const std::string& TemplateName() const { return mTemplateName; }
    void SetTemplateName(std::string templateName) { mTemplateName = std::move(templateName); }
    // Ball places at this level: the most balls the factory can hold.
    int HeroMaxNum() const { return mHeroMaxNum; }
    void SetHeroMaxNum(int heroMaxNum) { mHeroMaxNum = heroMaxNum; }

    // The loaded rows by LayoutID, in file order; filled once at start-up.
    static InsertionOrderedMap<int, RefLayout>& CacheMap();

    // 16 for every world, whatever the table lists.
    static int MaxRefLayoutLevel(int facID);
    // The row of (`facID`, `level`), searched in file order: the row itself; else the wrapped
    // world's row of that level as a copy with FactoryID = `facID` (made anew on each call,
    // never cached). Nothing, logged, when neither exists. Scans the whole cache up to twice.
    static std::optional<RefLayout> GetByKeys(int facID, int level);

private:
    int mLayoutID = 0;
    int mFactoryID = 0;
    int mLevel = 0;
    std::string mTemplateName;
    int mHeroMaxNum = 0;
};

} // namespace Gyrell
