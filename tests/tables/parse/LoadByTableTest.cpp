// Second stage: parsed rows -> typed rows in a cache.

#include "tables/TableTestSupport.h"

#include <string>
#include <vector>

namespace tables_test {

// Keyed by its Color cell.
class RefByColor : public RefProbe {
public:
    std::string GetFirstKeyName() const override { return "Color"; }
};

// Keyed by its Name cell.
class RefByName : public RefProbe {
public:
    std::string GetFirstKeyName() const override { return "Name"; }
};

// A name too short to lose a "Ref" prefix.
class Rx : public RefProbe {};

namespace {

// The line logged for a dropped row. `table` is the short table name and `row` the stored row
// number; messages are compared whole, so the text must match character for character.
std::string RowFailure(std::string_view table, int row) {
    return std::string(table) + "表第" + std::to_string(row) + "行解析错误 字段填写错误或是枚举不存在或是存在空行";
}

template <class K, class T>
InsertionOrderedMap<K, T> Load(const std::vector<std::string>& lines) {
    InsertionOrderedMap<K, T> cache;
    const bool loaded = D2TableMgr::LoadByTable<K, T>(cache, D2TableMgr::LoadTableByText("Probe", Lines(lines), 2, 3));
    EXPECT_TRUE(loaded);
    return cache;
}

// Lists the keys in the order the cache iterates them, so comparing the result checks the order as
// well as the set of keys.
template <class K, class T>
std::vector<K> Keys(const InsertionOrderedMap<K, T>& cache) {
    std::vector<K> keys;
    for (const auto& [key, row] : cache) keys.push_back(key);
    return keys;
}

class LoadByTableTest : public TablesTest {};

TEST_F(LoadByTableTest, BuildsOneRowPerParsedRowWithItsRowNumber) {
    auto cache = Load<int, RefProbe>({"t", "ID\tName\tColor", "4\tfour\tred", "9\tnine\tGREEN"});
    ASSERT_EQ(Keys(cache), (std::vector<int>{4, 9}));
    const RefProbe& nine = *cache.Find(9);
    EXPECT_EQ(nine.mId, 9);
    EXPECT_EQ(nine.mName, "nine");
    EXPECT_EQ(nine.mColor, Color::Green);
    // Row numbers start at the content line: the first data row is 3, the second 4.
    EXPECT_EQ(cache.Find(4)->Line(), 3);
    EXPECT_EQ(nine.Line(), 4);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LoadByTableTest, RowNumbersCountStoredRowsNotLines) {
    // A blank line and a rejected single-cell line before the fifth data row: it is row 7,
    // although it stands on line 9.
    auto cache = Load<int, RefProbe>({"t", "ID\tName\tColor", "1\ta\tRed", "2\tb\tRed", "", "3\tc\tRed", "   ",
                                      "4\td\tRed", "lonely", "5\te\tPurple"});
    EXPECT_EQ(cache.Find(5)->Line(), 7);
    // An unknown enum name is only reported: row 5 still loads, unlike a row whose enum column is
    // absent.
    EXPECT_EQ(capture.Count("字段名Color:填写错误 Color枚举不存在Purple这个值, 将返回一个默认值"), 1u);
    // This message counts lines instead. The empty line is gone before numbering, the white-space
    // line takes number 6 and the row of key 4 number 7, which leaves 8 for the single cell.
    EXPECT_EQ(capture.Count("这是一个空行,表:Probe , 行:8"), 1u);
}

TEST_F(LoadByTableTest, IntKeysParseTheKeyCell) {
    // "07" repeats 7 after typing: it replaces the earlier row in the earlier row's place. A key
    // cell that is no integer, and a row whose key cell is empty, key their rows as 0.
    auto cache = Load<int, RefProbe>({"t", "ID\tName\tColor", "7\tfirst\tRed", "abc\tletters\tRed", "07\tsecond\tRed",
                                      "\tempty\tRed"});
    // The first stage sees four different raw keys, so all four rows reach typing. "abc" creates
    // key 0 and the empty key cell then replaces that row, which is why "empty" is found there.
    EXPECT_EQ(Keys(cache), (std::vector<int>{7, 0}));
    EXPECT_EQ(cache.Find(7)->mName, "second");
    // The replacing row brings its own number, 5, although it takes the earlier row's place in the
    // order.
    EXPECT_EQ(cache.Find(7)->Line(), 5);
    EXPECT_EQ(cache.Find(0)->mName, "empty");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LoadByTableTest, IntKeyOfATableWithoutTheKeyFieldIsZero) {
    auto cache = Load<int, RefProbe>({"t", "Name\tColor", "a\tRed", "b\tGreen"});
    // The first stage keeps both rows under their raw first cells "a" and "b". Without an ID
    // column both become key 0, and the later one replaces the earlier.
    EXPECT_EQ(Keys(cache), (std::vector<int>{0}));
    EXPECT_EQ(cache.Find(0)->mName, "b");
    // Each row reports its missing ID column.
    EXPECT_EQ(capture.Count("表\"tables_test.RefProbe\"：第3行第ID列数据填写错误: "), 1u);
    EXPECT_EQ(capture.Count("表\"tables_test.RefProbe\"：第4行第ID列数据填写错误: "), 1u);
}

TEST_F(LoadByTableTest, EnumAndStringKeys) {
    auto byColor = Load<Color, RefByColor>({"t", "ID\tName\tColor", "1\ta\tred", "2\tb\tGreen", "3\tc\tPink", "4\td\t1"});
    // "red" and "1" are the same enumerator, so the fourth row replaces the first one in its
    // place: Red stays ahead of Green but now holds ID 4.
    EXPECT_EQ(Keys(byColor), (std::vector<Color>{Color::Red, Color::Green}));
    EXPECT_EQ(byColor.Find(Color::Red)->mId, 4);
    // The unknown key drops its row (the reader never ran, so no reader message).
    EXPECT_EQ(capture.Count("the key Color cannot be read from \"Pink\""), 1u);
    EXPECT_EQ(capture.Count(RowFailure("bycolor", 5)), 1u);

    capture.Clear();
    auto byName = Load<std::string, RefByName>({"t", "ID\tName\tColor", "1\tx\tRed", "2\ty\tRed", "3\tx\tGreen"});
    // The raw first cells 1, 2 and 3 differ; the repeat appears only once the Name cell is the
    // key.
    EXPECT_EQ(Keys(byName), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(byName.Find("x")->mId, 3);
    EXPECT_TRUE(capture.Lines().empty());

    capture.Clear();
    auto nameless = Load<std::string, RefByName>({"t", "ID\tColor", "1\tRed"});
    EXPECT_TRUE(nameless.Empty());
    // A missing key column costs a string-keyed table its rows, whereas an int-keyed one falls
    // back to key 0.
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"the table has no key field Name", RowFailure("byname", 3)}));
}

TEST_F(LoadByTableTest, AbsentEnumFieldDropsEveryRow) {
    auto cache = Load<int, RefProbe>({"t", "ID\tName", "1\ta", "2\tb"});
    EXPECT_TRUE(cache.Empty());
    // Three lines per row in a fixed order: the reader's cell error, the reason the row failed,
    // then the loader's line for the dropped row. The load carries on after the first failure, so
    // row 4 reports as well.
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{
                                     "表\"tables_test.RefProbe\"：第3行第Color列数据填写错误: ",
                                     "the table has no field Color, so the row has no Color",
                                     RowFailure("probe", 3),
                                     "表\"tables_test.RefProbe\"：第4行第Color列数据填写错误: ",
                                     "the table has no field Color, so the row has no Color",
                                     RowFailure("probe", 4),
                                 }));
}

TEST_F(LoadByTableTest, AFailingRowIsDroppedAndTheOthersLoad) {
    auto cache = Load<int, RefProbe>({"t", "ID\tName\tColor", "1\ta\tRed", "2\texplode\tRed", "3\tc\tRed"});
    EXPECT_EQ(Keys(cache), (std::vector<int>{1, 3}));
    // The dropped row still uses up number 4, so the row after it is 5 and not 4.
    EXPECT_EQ(cache.Find(3)->Line(), 5);
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"probe exploded", RowFailure("probe", 4)}));
}

TEST_F(LoadByTableTest, AFailingRowDoesNotReplaceTheRowOfItsKey) {
    // "1" and "01" pass the first stage as different texts and meet as the int key 1. The new row
    // must be read completely before it may replace the old one; storing it earlier would lose
    // "kept".
    auto cache = Load<int, RefProbe>({"t", "ID\tName\tColor", "1\tkept\tRed", "01\texplode\tRed"});
    EXPECT_EQ(cache.Find(1)->mName, "kept");
}

TEST_F(LoadByTableTest, ShortTableNameDropsTheRefPrefix) {
    // The namespace and the prefix go and the rest is lowercased. A name shorter than the prefix
    // must give the empty text instead of failing.
    EXPECT_EQ(D2TableMgr::ShortTableName<Gyrell::RefFactory>(), "factory");
    EXPECT_EQ(D2TableMgr::ShortTableName<Gyrell::RefLayout>(), "layout");
    EXPECT_EQ(D2TableMgr::ShortTableName<RefByColor>(), "bycolor");
    EXPECT_EQ(D2TableMgr::ShortTableName<Rx>(), "");
}

TEST_F(LoadByTableTest, LoadedRowsKeepNothingOfTheRowText) {
    auto cache = Load<int, RefProbe>({"t", "ID\tName\tColor", "1\ta\tRed"});
    // The copy keeps its typed values and its row number, which is why the message below can still
    // name row 3, but it no longer reaches the cells.
    RefProbe row = *cache.Find(1);
    capture.Clear();
    // Outside a load every field reads as absent.
    EXPECT_EQ(row.GetString("Name"), "");
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"表\"tables_test.RefProbe\"：第3行第Name列数据填写错误: "}));
}

} // namespace
} // namespace tables_test
