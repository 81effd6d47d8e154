/*
 * Checks the layout rows: columns reaching their accessors, an integer column that is absent,
 * lookups by world and level, and the highest level. Generated or literal table text goes into the
 * static row cache. The tests then read rows straight from that cache or through GetByKeys, and
 * compare the captured log with the exact messages expected.
 */
#include "tables/rows/RowTablesTest.h"

#include <string>
#include <vector>

namespace tables_test {
namespace {

using Gyrell::RefLayout;

class RefLayoutTest : public RowTablesTest {
protected:
    // Worlds 1-6; layout levels 1-16 of worlds 1 and 2, row id world*100+level, HeroMaxNum
    // 3+level, templates "L<world>_<level>".
    void LoadLayouts() {
        // Six worlds set the cycle by which lookups fold a world number: 8 becomes 2 and 9 becomes
        // 3.
        LoadFactories(6);
        std::vector<std::string> lines = {"layouts", "LayoutID\tFactoryID\tLevel\tTemplateName\tHeroMaxNum"};
        for (int world : {1, 2})
            for (int level = 1; level <= 16; ++level)
                lines.push_back(std::to_string(world * 100 + level) + "\t" + std::to_string(world) + "\t" +
                                std::to_string(level) + "\tL" + std::to_string(world) + "_" + std::to_string(level) +
                                "\t" + std::to_string(3 + level));
        LoadInto<RefLayout>(lines);
    }
};

TEST_F(RefLayoutTest, ReadsItsColumns) {
    LoadLayouts();
    const RefLayout& row = *RefLayout::CacheMap().Find(207);
    EXPECT_EQ(row.LayoutID(), 207);
    EXPECT_EQ(row.FactoryID(), 2);
    EXPECT_EQ(row.Level(), 7);
    EXPECT_EQ(row.TemplateName(), "L2_7");
    EXPECT_EQ(row.HeroMaxNum(), 10);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RefLayoutTest, MissingIntColumnReadsZero) {
    LoadInto<RefLayout>({"layouts", "LayoutID\tFactoryID\tLevel\tTemplateName", "1\t1\t1\tL"});
    EXPECT_EQ(RefLayout::CacheMap().Find(1)->HeroMaxNum(), 0);
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"表\"Gyrell.RefLayout\"：第3行第HeroMaxNum列数据填写错误: "}));
}

TEST_F(RefLayoutTest, GetByKeysWrapsWorldsButNotLevels) {
    LoadLayouts();
    std::optional<RefLayout> listed = RefLayout::GetByKeys(2, 16);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->LayoutID(), 216);
    EXPECT_EQ(listed->FactoryID(), 2);

    std::optional<RefLayout> wrapped = RefLayout::GetByKeys(8, 5);  // world 8 is world 2
    ASSERT_TRUE(wrapped);
    // Row 205 supplies the values, but the answer carries the world asked for, 8. It is a copy, so
    // the cached row must still say 2.
    EXPECT_EQ(wrapped->LayoutID(), 205);
    EXPECT_EQ(wrapped->FactoryID(), 8);
    EXPECT_EQ(wrapped->Level(), 5);
    EXPECT_EQ(RefLayout::CacheMap().Find(205)->FactoryID(), 2);
    EXPECT_TRUE(capture.Lines().empty());

    // Level 17 is not folded back onto 1, so it fails even for a listed world. The messages give
    // both the world asked for and the folded one.
    EXPECT_FALSE(RefLayout::GetByKeys(2, 17));
    EXPECT_FALSE(RefLayout::GetByKeys(9, 1));  // world 9 is world 3, which lists no layouts
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{
                                     "error RefBallLayout key: facID 2 realFacID 2 level 17",
                                     "error RefBallLayout key: facID 9 realFacID 3 level 1",
                                 }));
}

TEST_F(RefLayoutTest, MaxRefLayoutLevelIsSixteenWhateverTheTableHolds) {
    for (int facID : {1, 2, 5, 100}) EXPECT_EQ(RefLayout::MaxRefLayoutLevel(facID), 16);
    LoadLayouts();
    for (int facID : {1, 2, 5, 100}) EXPECT_EQ(RefLayout::MaxRefLayoutLevel(facID), 16);
}

} // namespace
} // namespace tables_test
