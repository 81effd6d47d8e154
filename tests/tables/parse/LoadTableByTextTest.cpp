// First stage: text -> numbered lines -> rows keyed by their raw first cell.

#include "tables/TableTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace tables_test {
namespace {

using Parsed = std::vector<std::pair<std::string, TableRow>>;

// Copies the table into a vector of pairs, so comparing two results checks row order along with
// keys and cells.
Parsed Parse(std::string_view text, int fieldLine = 2, int contentLine = 3) {
    TableInfo table = D2TableMgr::LoadTableByText("Probe", text, fieldLine, contentLine);
    return Parsed(table.begin(), table.end());
}

class LoadTableByTextTest : public TablesTest {};

TEST_F(LoadTableByTextTest, ReadsRowsInFileOrderUnderTheirFirstCell) {
    // Key 7 stands before 3 in the text and must stay there; a container sorted by key would swap
    // them.
    Parsed rows = Parse(Lines({"free text", "ID\tName\tColor", "7\tseven\tRed", "3\tthree\tGreen"}));
    EXPECT_EQ(rows, (Parsed{{"7", {{"ID", "7"}, {"Name", "seven"}, {"Color", "Red"}}},
                            {"3", {{"ID", "3"}, {"Name", "three"}, {"Color", "Green"}}}}));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LoadTableByTextTest, TextsWithoutDataGiveTheEmptyTableSilently) {
    // None of these texts has a line at the content start, so not even a missing field line is
    // reported. The last one has its field names but no data.
    for (std::string_view text : {"", "free text", "free text\n", "\n\n\n", "\r\n\r\n", "free\nID\tName\n"}) {
        // PrintToString escapes the line breaks, so texts made only of them stay readable in the
        // trace.
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        EXPECT_TRUE(Parse(text).empty());
    }
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LoadTableByTextTest, CrLfAndEmptyLinesReadExactlyLikeTheirLfTwin) {
    // The faults make the line numbers visible in the messages.
    const std::string lf = "title\n\nID\tName\n\n1\ta\n   \n1\tdup\nlonely\n2\tb";
    // A line holding only a carriage return must count as empty, or every later number would
    // shift. The line break at the very end adds no line either.
    const std::vector<std::pair<std::string, std::string>> variants = {
        {"CR LF", "title\r\n\r\nID\tName\r\n\r\n1\ta\r\n   \r\n1\tdup\r\nlonely\r\n2\tb\r\n"},
        {"leading empty lines", "\n\n" + lf},
    };
    const Parsed expected = Parse(lf);
    // The messages are copied here because each pass of the loop clears the capture.
    const std::vector<std::string> expectedMessages = Messages(capture);
    ASSERT_EQ(expectedMessages,
              (std::vector<std::string>{
                  "An item with the same key has already been added. Key: 1 Probe : 键:1 , 行:5",
                  "这是一个空行,表:Probe , 行:6",
              }));
    for (const auto& [label, text] : variants) {
        SCOPED_TRACE(label);
        capture.Clear();
        EXPECT_EQ(Parse(text), expected);
        EXPECT_EQ(Messages(capture), expectedMessages);
    }
    EXPECT_EQ(expected, (Parsed{{"1", {{"ID", "1"}, {"Name", "a"}}}, {"2", {{"ID", "2"}, {"Name", "b"}}}}));
}

TEST_F(LoadTableByTextTest, WhiteSpaceOnlyLinesAreSkippedButKeepTheirNumber) {
    // Line 2 holds only white space, so the names on line 3 are data and no field line exists.
    Parsed rows = Parse("title\n \t \nID\tName\n1\ta\n");
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"ParseTable fieldCnt null(fieldLine: 2), name: Probe"}));
}

TEST_F(LoadTableByTextTest, FieldNamesOnTheFirstLineAreIgnored) {
    // Without a free first line the first data row becomes the field line.
    Parsed rows = Parse(Lines({"ID\tName", "1\tone", "2\ttwo"}));
    EXPECT_EQ(rows, (Parsed{{"2", {{"1", "2"}, {"one", "two"}}}}));
}

TEST_F(LoadTableByTextTest, MissingFieldLineStopsAtTheFirstDataLine) {
    // A field line after the content start is never reached.
    Parsed rows = Parse(Lines({"title", "ID\tName", "1\ta", "2\tb"}), /*fieldLine=*/4, /*contentLine=*/3);
    EXPECT_TRUE(rows.empty());
    // Two data lines follow, yet the message comes once, because parsing stops at the first of
    // them.
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"ParseTable fieldCnt null(fieldLine: 4), name: Probe"}));
}

TEST_F(LoadTableByTextTest, CellsAreTrimmedAndFittedToTheFields) {
    struct Case {
        const char* label;
        std::string line;
        TableRow row;
    };
    // Lines are split at tabs first and each cell is trimmed afterwards, so padding around a tab
    // never shifts a column. Only the ends are trimmed: "x y" keeps its inner space.
    const std::vector<Case> cases = {
        {"short row fills the empty text", "1\t2", {{"A", "1"}, {"B", "2"}, {"C", ""}}},
        {"extra cells are ignored", "1\t2\t3\t4\t5", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        {"empty cells are kept", "1\t\t3", {{"A", "1"}, {"B", ""}, {"C", "3"}}},
        {"ASCII white space trimmed", " 1 \t\v2\f\t 3\r", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        {"Unicode spaces trimmed", "\xE3\x80\x80" "1\xC2\xA0\t\xE2\x80\x83x y\xE2\x80\xAF\t3",
         {{"A", "1"}, {"B", "x y"}, {"C", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The padded header checks that field names are trimmed too; otherwise the expected names
        // A, B and C would not match.
        Parsed rows = Parse("title\n A \tB\t C\n" + c.line + "\n");
        // Has to be fatal, since the next line indexes the first row.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].second, c.row);
    }
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LoadTableByTextTest, RowsAreKeyedByTheRawFirstCell) {
    // " 7" and "7" are different raw texts: the first stage keeps both.
    Parsed rows = Parse(Lines({"title", "ID\tName", " 7\ta", "7\tb", "07\tc"}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first, " 7");
    EXPECT_EQ(rows[0].second.at("ID"), "7");
    EXPECT_EQ(rows[2].first, "07");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LoadTableByTextTest, RepeatedFirstCellKeepsTheEarlierRow) {
    // Here the earlier row wins and the repeat is logged. In LoadByTable the rule is the reverse:
    // a later row replaces the earlier one of the same typed key without a message.
    Parsed rows = Parse(Lines({"title", "ID\tName", "5\tfirst", "6\tother", "5\tsecond"}));
    EXPECT_EQ(rows, (Parsed{{"5", {{"ID", "5"}, {"Name", "first"}}}, {"6", {{"ID", "6"}, {"Name", "other"}}}}));
    EXPECT_EQ(Messages(capture),
              (std::vector<std::string>{"An item with the same key has already been added. Key: 5 Probe : 键:5 , 行:5"}));
}

TEST_F(LoadTableByTextTest, SingleCellRowsAreEmptyLinesOnlyInWiderTables) {
    // A single cell is rejected only if the table has more than one field. A row with two cells of
    // three is still accepted and filled up, as CellsAreTrimmedAndFittedToTheFields shows.
    Parsed wide = Parse(Lines({"title", "ID\tName", "1\ta", "orphan", "2\tb"}));
    EXPECT_EQ(wide.size(), 2u);
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"这是一个空行,表:Probe , 行:4"}));

    capture.Clear();
    // With one field a single cell is a complete row, so the same kind of line must pass silently.
    Parsed narrow = Parse(Lines({"title", "ID", "1", "2"}));
    EXPECT_EQ(narrow, (Parsed{{"1", {{"ID", "1"}}}, {"2", {{"ID", "2"}}}}));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LoadTableByTextTest, FieldNamesMayRepeatOrBeEmpty) {
    // The later column of a repeated name wins; an empty name is a field like any other.
    Parsed rows = Parse(Lines({"title", "ID\tName\t\tName", "1\tfirst\tblank\tlast"}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].second, (TableRow{{"ID", "1"}, {"Name", "last"}, {"", "blank"}}));
}

TEST_F(LoadTableByTextTest, LoadTableNamesTheTableAfterItsResource) {
    // A missing text gives an empty table and logs nothing; the exact message list at the end
    // would show an extra line.
    EXPECT_TRUE(D2TableMgr::LoadTable(std::nullopt, 2, 3).Empty());
    TableInfo table =
        D2TableMgr::LoadTable(TableText{"Factory", Lines({"t", "ID\tName", "1\ta", "1\tb"})}, 2, 3);
    EXPECT_EQ(table.Size(), 1u);
    // The message carries "Factory" from the TableText, where the other tests see the "Probe" they
    // passed in.
    EXPECT_EQ(Messages(capture),
              (std::vector<std::string>{"An item with the same key has already been added. Key: 1 Factory : 键:1 , 行:4"}));
}

} // namespace
} // namespace tables_test
