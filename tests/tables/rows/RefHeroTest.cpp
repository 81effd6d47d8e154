#include "tables/rows/RowTablesTest.h"

#include <climits>
#include <string>
#include <tuple>
#include <vector>

namespace tables_test {
namespace {

using Gyrell::RefHero;

class RefHeroTest : public RowTablesTest {
protected:
    // Worlds 1-6 in the factory table; ball rows for (world, level) with HeroID world*100+level
    // and templates "B<world>_<level>".
    void LoadBalls(const std::vector<std::pair<int, int>>& worldLevels) {
        LoadFactories(6);
        std::vector<std::string> lines = {"balls",
                                          "HeroID\tFactoryID\tLevel\tTemplate_Normal\tTemplate_Rare\tTemplate_Legend"};
        for (const auto& [world, level] : worldLevels) {
            const std::string id = std::to_string(world * 100 + level);
            const std::string name = "B" + std::to_string(world) + "_" + std::to_string(level);
            lines.push_back(id + "\t" + std::to_string(world) + "\t" + std::to_string(level) + "\t" + name + "\t" +
                            name + "R\t" + name + "L");
        }
        LoadInto<RefHero>(lines);
    }
    static std::vector<std::pair<int, int>> Levels(int world, int count) {
        std::vector<std::pair<int, int>> rows;
        for (int level = 1; level <= count; ++level) rows.emplace_back(world, level);
        return rows;
    }
};

TEST_F(RefHeroTest, ReadsItsColumns) {
    LoadBalls({{2, 5}});
    const RefHero& row = *RefHero::CacheMap().Find(205);
    EXPECT_EQ(std::make_tuple(row.HeroID(), row.FactoryID(), row.Level()), std::make_tuple(205, 2, 5));
    EXPECT_EQ(row.Template_Normal(), "B2_5");
    EXPECT_EQ(row.Template_Rare(), "B2_5R");
    EXPECT_EQ(row.Template_Legend(), "B2_5L");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RefHeroTest, LevelCountsAndLevelWrap) {
    LoadFactories(6);
    const std::vector<std::tuple<int, int, int, int>> cases = {
        // facID, MaxRefHeroLevel, level, LoopLevel
        {1, 16, 16, 16}, {4, 16, 17, 1}, {5, 8, 9, 1}, {6, 8, 16, 8}, {7, 16, 20, 4},
        {11, 8, 3, 3},   {9, 16, 20, 4}, {0, 8, 0, 0},  {6, 8, -1, -1}, {6, 8, -8, 0}, {6, 8, INT_MIN, 0},
    };
    for (const auto& [facID, maxLevel, level, loopLevel] : cases) {
        SCOPED_TRACE(testing::Message() << "world " << facID << " level " << level);
        EXPECT_EQ(RefHero::MaxRefHeroLevel(facID), maxLevel);
        EXPECT_EQ(RefHero::LoopLevel(facID, level), loopLevel);
    }
}

TEST_F(RefHeroTest, GetByKeysPrefersTheExactRowThenTheWrappedWorldThenTheWrappedLevel) {
    std::vector<std::pair<int, int>> rows = Levels(1, 16);
    for (auto row : Levels(3, 8)) rows.push_back(row);
    rows.emplace_back(9, 2);  // a row for a world beyond the table is found as it is
    LoadBalls(rows);

    struct Case {
        int facID;
        int level;
        int heroID;       // the listed row the answer comes from
        int factoryID;    // the answer's world and level
        int answerLevel;
    };
    const std::vector<Case> cases = {
        {3, 4, 304, 3, 4},    // listed
        {9, 2, 902, 9, 2},    // listed under an unlisted world
        {7, 5, 105, 7, 5},    // world 7 wraps onto 1, level listed
        {9, 7, 307, 9, 7},    // world 9 wraps onto 3
        {9, 20, 304, 9, 20},  // world 3 has 8 levels listed but 16 by count: level 20 wraps onto 4
        {1, 17, 101, 1, 17},  // world 1 itself, level wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.facID << " level " << c.level);
        std::optional<RefHero> row = RefHero::GetByKeys(c.facID, c.level);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->HeroID(), c.heroID);
        EXPECT_EQ(row->FactoryID(), c.factoryID);
        EXPECT_EQ(row->Level(), c.answerLevel);
    }
    // The copies never reach the cache.
    EXPECT_EQ(RefHero::CacheMap().Find(304)->FactoryID(), 3);
    EXPECT_EQ(RefHero::CacheMap().Find(304)->Level(), 4);
    EXPECT_EQ(RefHero::CacheMap().Size(), rows.size());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RefHeroTest, GetByKeysTakesTheFirstMatchInFileOrder) {
    LoadFactories(6);
    LoadInto<RefHero>({"balls", "HeroID\tFactoryID\tLevel\tTemplate_Normal", "50\t1\t1\tlater_id_first_row",
                       "10\t1\t1\tearlier_id_second_row"});
    EXPECT_EQ(RefHero::GetByKeys(1, 1)->Template_Normal(), "later_id_first_row");
}

TEST_F(RefHeroTest, GetByKeysLogsWhatNoRowFits) {
    LoadBalls(Levels(1, 16));
    EXPECT_FALSE(RefHero::GetByKeys(2, 3));
    EXPECT_FALSE(RefHero::GetByKeys(13, 0));  // world 13 is 1, but level 0 wraps onto 0
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{
                                     "error RefMergeHero key: facID 2 realFacID 2 level 3",
                                     "error RefMergeHero key: facID 13 realFacID 1 level 0",
                                 }));
}

} // namespace
} // namespace tables_test
