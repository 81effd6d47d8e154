/*
 * Loads factory rows into the static cache of RefFactory and checks how a world number finds its
 * row. Listed worlds come straight from the cache; a higher one is wrapped by Loop2RealFacID onto
 * a listed row, and GetRef returns a copy carrying the number asked for. The wrap depends on how
 * many rows are loaded, so each test fills the cache before it asks, or leaves it empty on
 * purpose. A world without a row gives an empty optional and a logged key.
 */
#include "tables/rows/RowTablesTest.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace tables_test {
namespace {

using Gyrell::FactoryType;
using Gyrell::RefFactory;

class RefFactoryTest : public RowTablesTest {};

TEST_F(RefFactoryTest, ReadsItsColumns) {
    LoadInto<RefFactory>({"worlds", "Index\tTemplateName\tFactoryType", "1\tFactory_Candy\tA", "2\tFactory_Ice\tc",
                          "3\tFactory_Sky\t"});
    const RefFactory& ice = *RefFactory::CacheMap().Find(2);
    EXPECT_EQ(ice.Index(), 2);
    EXPECT_EQ(ice.TemplateName(), "Factory_Ice");
    EXPECT_EQ(ice.FactoryType(), FactoryType::C);
    // An empty FactoryType cell loads as the zero value; only a missing column drops the row.
    EXPECT_EQ(RefFactory::CacheMap().Find(3)->FactoryType(), static_cast<FactoryType>(0));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RefFactoryTest, MissingColumns) {
    // A missing string column reads "" with the cell error; a missing FactoryType drops the row.
    LoadInto<RefFactory>({"worlds", "Index\tFactoryType", "1\tB"});
    EXPECT_EQ(RefFactory::CacheMap().Find(1)->TemplateName(), "");
    EXPECT_EQ(Messages(capture),
              (std::vector<std::string>{"表\"Gyrell.RefFactory\"：第3行第TemplateName列数据填写错误: "}));

    // The cache is static and still holds row 1 of the first load, which would make the Empty
    // check below fail.
    RefFactory::CacheMap().Clear();
    capture.Clear();
    LoadInto<RefFactory>({"worlds", "Index\tTemplateName", "1\tFactory_1"});
    EXPECT_TRUE(RefFactory::CacheMap().Empty());
    const std::vector<std::string> messages = Messages(capture);
    // Fatal because the messages are indexed next. The middle one, the reason for the failure, is
    // left uncompared.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "表\"Gyrell.RefFactory\"：第3行第FactoryType列数据填写错误: ");
    EXPECT_EQ(messages[2], "factory表第3行解析错误 字段填写错误或是枚举不存在或是存在空行");
}

TEST_F(RefFactoryTest, Loop2RealFacIDWrapsOntoTheListedWorlds) {
    LoadFactories(6);
    // The values follow (facID - 1) % 6 + 1: 12 gives 11 % 6 + 1 = 6 and 100 gives 99 % 6 + 1 = 4.
    // For INT_MIN the subtraction does not fit an int; the exact result is -2, where a wrapped one
    // would give 2.
    const std::vector<std::pair<int, int>> cases = {
        {1, 1}, {6, 6}, {7, 1}, {12, 6}, {13, 1}, {100, 4},
        // The remainder keeps the dividend's sign, so worlds below 1 do not wrap upwards.
        {0, 0}, {-1, -1}, {-6, 0}, {-7, -1}, {INT_MIN, -2}, {INT_MAX, 1},
    };
    for (const auto& [facID, real] : cases) {
        SCOPED_TRACE(facID);
        EXPECT_EQ(RefFactory::Loop2RealFacID(facID), real);
    }
}

TEST_F(RefFactoryTest, Loop2RealFacIDOfAnEmptyTableIsTheWorldItself) {
    // With no rows there is no count to divide by, so the number must come back before any
    // remainder is taken.
    for (int facID : {1, 7, 0, -3}) EXPECT_EQ(RefFactory::Loop2RealFacID(facID), facID);
}

TEST_F(RefFactoryTest, GetRefGivesListedRowsAndFreshWrappedCopies) {
    LoadFactories(6);
    std::optional<RefFactory> listed = RefFactory::GetRef(6);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->Index(), 6);
    EXPECT_EQ(listed->TemplateName(), "Factory_6");

    // World 8 wraps to (8 - 1) % 6 + 1 = 2: the copy has the columns of row 2, but its Index is
    // set to 8.
    std::optional<RefFactory> eighth = RefFactory::GetRef(8);
    ASSERT_TRUE(eighth);
    EXPECT_EQ(eighth->Index(), 8);
    EXPECT_EQ(eighth->TemplateName(), "Factory_2");
    // Each call makes a copy of its own; the cache keeps only the listed rows.
    eighth->SetTemplateName("changed");
    EXPECT_EQ(RefFactory::GetRef(8)->TemplateName(), "Factory_2");
    EXPECT_EQ(RefFactory::CacheMap().Size(), 6u);
    // Renumbering must touch the copy only; the cached row 2 keeps its own Index.
    EXPECT_EQ(RefFactory::CacheMap().Find(2)->Index(), 2);
    EXPECT_FALSE(RefFactory::CacheMap().Contains(8));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RefFactoryTest, GetRefLogsWorldsItCannotPlace) {
    EXPECT_FALSE(RefFactory::GetRef(1));
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"error RefMap key:1"}));

    // Worlds 1, 2 and 4 listed: world 3 maps onto itself and is missing; world 0 too.
    capture.Clear();
    // The wrap uses the number of rows, 3, and not the highest Index, 4. World 5 therefore becomes
    // (5 - 1) % 3 + 1 = 2 and finds "b", while the gap at 3 is not filled by a neighbour.
    LoadInto<RefFactory>({"worlds", "Index\tTemplateName\tFactoryType", "1\ta\tA", "2\tb\tA", "4\td\tA"});
    EXPECT_FALSE(RefFactory::GetRef(3));
    EXPECT_FALSE(RefFactory::GetRef(0));
    EXPECT_EQ(RefFactory::GetRef(5)->TemplateName(), "b");
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"error RefMap key:3", "error RefMap key:0"}));
}

} // namespace
} // namespace tables_test
