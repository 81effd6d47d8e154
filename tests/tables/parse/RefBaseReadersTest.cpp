// The typed readers of a row: defaults, messages, and the lists.

#include "tables/TableTestSupport.h"

#include <string>
#include <vector>

namespace tables_test {
namespace {

// The cell error of a RefProbe read as row 5.
std::string CellError(std::string_view field, std::string_view text) {
    // `text` is the raw cell. For an absent field it is empty, and the message then ends right
    // after the colon and the space.
    return "表\"tables_test.RefProbe\"：第5行第" + std::string(field) + "列数据填写错误: " + std::string(text);
}

// Shared by the reader tests: one RefProbe is given a fresh row for each read, and the messages
// gather in the capture until a test clears it.
class RefBaseReadersTest : public TablesTest {
protected:
    // Reads one cell of the field "V" (or of an absent field when `cell` is nothing).
    template <class Read>
    auto ReadCell(const std::optional<std::string>& cell, Read read) {
        // "Other" keeps the row from being empty, so leaving out "V" tests an absent column and
        // not an empty row. An empty string in `cell` is a different case: the field is there and
        // its text is empty.
        TableRow row{{"Other", "x"}};
        if (cell) row["V"] = *cell;
        // Begin must come before the read, as the readers find no field without a current row.
        // `row` is local, so the read also has to finish before this function returns.
        probe.Begin(row);
        return read(probe);
    }
    RefProbe probe;
};

TEST_F(RefBaseReadersTest, GetIntReadsIntegersAndZeroForTheRestSilently) {
    // Everything the integer grammar refuses becomes 0, overflow included. Commas are refused
    // here, although GetFloat drops them. The minimum is written as a subtraction because
    // 2147483648 on its own does not fit an int.
    const std::vector<std::pair<std::string, int>> cases = {
        {"42", 42},          {"-7", -7},      {"+3", 3},           {"007", 7},           {"", 0},
        {"abc", 0},          {"1.5", 0},      {"1,000", 0},        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},     {"2147483648", 0},   {"- 1", 0},           {"1e3", 0},
    };
    for (const auto& [cell, expected] : cases) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(ReadCell(cell, [](RefProbe& p) { return p.GetInt("V"); }), expected);
    }
    // Silence is part of the contract: a caller cannot tell a bad cell from a real 0, in contrast
    // to GetBool and GetList, which log it.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RefBaseReadersTest, GetFloatReadsDecimalsAndZeroForTheRestSilently) {
    // The comma groups digits and is no decimal sign, so "1,5" reads 15. It is refused before the
    // first digit and after the decimal point. Overflow gives 0 here and not infinity.
    const std::vector<std::pair<std::string, float>> cases = {
        {"1.5", 1.5f},       {"-2.25", -2.25f},  {"+.5", 0.5f},     {"5.", 5.0f},      {"1e3", 1000.0f},
        {"2.5E-2", 0.025f},  {"1,000.25", 1000.25f},               {"1,5", 15.0f},    {"", 0.0f},
        {"abc", 0.0f},       {",5", 0.0f},       {"1.2.3", 0.0f},   {"1e", 0.0f},      {"e5", 0.0f},
        {".", 0.0f},         {"1.5,0", 0.0f},    {"NaN", 0.0f},     {"Infinity", 0.0f}, {"1e39", 0.0f},
        {"3.4e38", 3.4e38f}, {"1e-50", 0.0f},
    };
    for (const auto& [cell, expected] : cases) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(ReadCell(cell, [](RefProbe& p) { return p.GetFloat("V"); }), expected);
    }
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RefBaseReadersTest, GetBoolAcceptsOnlyTrueAndFalse) {
    struct Case {
        std::string cell;
        bool value;
        bool logged;
    };
    // An empty cell is a silent false, whereas "1" and "yes" also give false but log the cell
    // error. Numbers are no booleans here.
    const std::vector<Case> cases = {
        {"true", true, false}, {"TRUE", true, false}, {"False", false, false}, {"", false, false},
        {"yes", false, true},  {"1", false, true},    {"truee", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Each case compares the whole message list, so the lines of the case before must be gone.
        capture.Clear();
        EXPECT_EQ(ReadCell(c.cell, [](RefProbe& p) { return p.GetBool("V"); }), c.value);
        EXPECT_EQ(Messages(capture), c.logged ? std::vector<std::string>{CellError("V", c.cell)}
                                              : std::vector<std::string>{});
    }
}

TEST_F(RefBaseReadersTest, AbsentFieldsLogTheCellErrorAndGiveTheDefault) {
    // An absent field is logged even by the readers that pass over a bad cell in silence. The
    // default returned is the same one an empty cell gives.
    EXPECT_EQ(ReadCell(std::nullopt, [](RefProbe& p) { return p.GetInt("V"); }), 0);
    EXPECT_EQ(ReadCell(std::nullopt, [](RefProbe& p) { return p.GetFloat("V"); }), 0.0f);
    EXPECT_FALSE(ReadCell(std::nullopt, [](RefProbe& p) { return p.GetBool("V"); }));
    EXPECT_EQ(ReadCell(std::nullopt, [](RefProbe& p) { return p.GetString("V"); }), "");
    EXPECT_TRUE(ReadCell(std::nullopt, [](RefProbe& p) { return p.GetList<int>("V"); }).empty());
    // One identical message for each of the five reads. GetEnum is not among them because it
    // throws instead of returning a default.
    EXPECT_EQ(Messages(capture), std::vector<std::string>(5, CellError("V", "")));
}

TEST_F(RefBaseReadersTest, GetStringGivesTheCellText) {
    EXPECT_EQ(ReadCell("Ball_3", [](RefProbe& p) { return p.GetString("V"); }), "Ball_3");
    // An empty cell and an absent field give the same text; only the missing message tells them
    // apart.
    EXPECT_EQ(ReadCell("", [](RefProbe& p) { return p.GetString("V"); }), "");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RefBaseReadersTest, GetEnumReadsNamesAndNumbers) {
    struct Case {
        std::string cell;
        Color value;
        bool logged;
    };
    // Names match in any letter case. A number counts only if an enumerator has that value, so "2"
    // is Green while "9" falls back to None with a message. An empty cell is None without one.
    const std::vector<Case> cases = {
        {"Green", Color::Green, false}, {"rEd", Color::Red, false}, {"2", Color::Green, false},
        {"+1", Color::Red, false},      {"", Color::None, false},   {"None", Color::None, false},
        {"Purple", Color::None, true},  {"9", Color::None, true},   {"Red Green", Color::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        capture.Clear();
        EXPECT_EQ(ReadCell(c.cell, [](RefProbe& p) { return p.GetEnum<Color>("V"); }), c.value);
        std::vector<std::string> expected;
        if (c.logged) expected.push_back("字段名V:填写错误 Color枚举不存在" + c.cell + "这个值, 将返回一个默认值");
        EXPECT_EQ(Messages(capture), expected);
    }
}

TEST_F(RefBaseReadersTest, GetEnumOfAnAbsentFieldFailsTheRow) {
    // There is no default for a missing enum column: the reader logs the cell error and throws,
    // which is how LoadByTable comes to drop the row.
    EXPECT_THROW(ReadCell(std::nullopt, [](RefProbe& p) { return p.GetEnum<Color>("V"); }), TableRowError);
    // Only the cell error is logged here. The line giving the reason, seen in the LoadByTable
    // tests, does not come from the reader itself.
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{CellError("V", "")}));
}

TEST_F(RefBaseReadersTest, GetListSplitsTheCellAtSemicolons) {
    // Pieces go through the same value grammar as single texts: they are trimmed, and enum pieces
    // may be names or numbers.
    EXPECT_EQ(ReadCell("0;1.5", [](RefProbe& p) { return p.GetList<float>("V"); }), (std::vector<float>{0.0f, 1.5f}));
    // Empty pieces read as zero without a message.
    EXPECT_EQ(ReadCell("1;;3;", [](RefProbe& p) { return p.GetList<int>("V"); }), (std::vector<int>{1, 0, 3, 0}));
    EXPECT_EQ(ReadCell(" a ; b", [](RefProbe& p) { return p.GetList<std::string>("V"); }),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ReadCell("green;1", [](RefProbe& p) { return p.GetList<Color>("V"); }),
              (std::vector<Color>{Color::Green, Color::Red}));
    // An empty cell is an empty list, not a list of one zero, although splitting an empty text
    // yields one empty piece.
    EXPECT_TRUE(ReadCell("", [](RefProbe& p) { return p.GetList<int>("V"); }).empty());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RefBaseReadersTest, GetListKeepsTheSlotOfAnUnreadablePiece) {
    // The bad piece becomes 0 instead of being left out, so the later values keep their positions.
    // Lists that are read side by side by index depend on that.
    EXPECT_EQ(ReadCell("1;x;3", [](RefProbe& p) { return p.GetList<int>("V"); }), (std::vector<int>{1, 0, 3}));
    // Two lines: first the piece that failed and why, then the cell error with the whole cell.
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"ParseValue type:System.Int32, value:x, failed: not an integer",
                                                           CellError("V", "1;x;3")}));
}

TEST_F(RefBaseReadersTest, GetListOfATextSplitsAtTheSeparator) {
    // This overload works on a bare text without a row, so its second message quotes the text
    // instead of a table, row and column. An empty text is logged here, whereas an empty cell is
    // not.
    EXPECT_EQ(RefBase::GetList<int>("4,5, 6", ','), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(RefBase::GetList<bool>("true|x", '|'), (std::vector<bool>{true, false}));
    EXPECT_TRUE(RefBase::GetList<int>("", ',').empty());
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{
                                     "ParseValue type:System.Boolean, value:x, failed: neither true nor false",
                                     "字符串转换失败,原字符串为true|x",
                                     "原字符串：为空",
                                 }));
}

TEST_F(RefBaseReadersTest, ParseValueReadsOneValueStrictly) {
    // Exactly the empty text reads as the zero value of every type.
    EXPECT_EQ(RefBase::ParseValue<int>(""), 0);
    EXPECT_EQ(RefBase::ParseValue<std::int64_t>(""), 0);
    EXPECT_EQ(RefBase::ParseValue<float>(""), 0.0f);
    EXPECT_EQ(RefBase::ParseValue<bool>(""), false);
    EXPECT_EQ(RefBase::ParseValue<std::string>(""), "");
    EXPECT_EQ(RefBase::ParseValue<Color>(""), Color::None);

    EXPECT_EQ(RefBase::ParseValue<int>(" -12 "), -12);
    // For int and float, white space alone also reads as zero. The 64-bit integer and bool refuse
    // it, as ParseValueLogsWhatItCannotRead shows.
    EXPECT_EQ(RefBase::ParseValue<int>("   "), 0);
    // The literal is split so that the digit 0 is not read as part of the escape before it.
    EXPECT_EQ(RefBase::ParseValue<float>("\xE3\x80\x80" "0"), 0.0f);
    EXPECT_EQ(RefBase::ParseValue<float>("  "), 0.0f);
    // The comma is dropped before the exponent applies: -1234.5 times 10 is -12345.
    EXPECT_EQ(RefBase::ParseValue<float>("-1,234.5e1"), -12345.0f);
    EXPECT_EQ(RefBase::ParseValue<bool>(" True "), true);
    EXPECT_EQ(RefBase::ParseValue<std::int64_t>("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(RefBase::ParseValue<std::int64_t>("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(RefBase::ParseValue<std::string>("  two words\t"), "two words");
    EXPECT_EQ(RefBase::ParseValue<Color>(" GREEN "), Color::Green);
    EXPECT_EQ(RefBase::ParseValue<Color>("1"), Color::Red);
    EXPECT_TRUE(capture.Lines().empty());
}

// Strict reading returns nothing on failure and logs the type, the text as given and the reason.
// The text is quoted untrimmed, so the white space in a failing value shows up in the line. Bad
// format and overflow have different reasons: "1.0" is not an integer, 2147483648 is one outside
// the range.
TEST_F(RefBaseReadersTest, ParseValueLogsWhatItCannotRead) {
    // Each pair: whether the value was read, and the line its failure logs.
    const std::vector<std::pair<bool, std::string>> results = {
        {RefBase::ParseValue<int>("1.0").has_value(), "ParseValue type:System.Int32, value:1.0, failed: not an integer"},
        {RefBase::ParseValue<int>("2147483648").has_value(),
         "ParseValue type:System.Int32, value:2147483648, failed: outside the range of a 32-bit integer"},
        {RefBase::ParseValue<std::int64_t>("  ").has_value(),
         "ParseValue type:System.Int64, value:  , failed: not an integer"},
        {RefBase::ParseValue<std::int64_t>("9223372036854775808").has_value(),
         "ParseValue type:System.Int64, value:9223372036854775808, failed: outside the range of a 64-bit integer"},
        {RefBase::ParseValue<float>("1.5x").has_value(),
         "ParseValue type:System.Single, value:1.5x, failed: not a decimal number"},
        {RefBase::ParseValue<float>("1e39").has_value(),
         "ParseValue type:System.Single, value:1e39, failed: outside the range of a float"},
        {RefBase::ParseValue<bool>(" ").has_value(),
         "ParseValue type:System.Boolean, value: , failed: neither true nor false"},
        {RefBase::ParseValue<Color>("Blue").has_value(),
         "ParseValue type:tables_test.Color, value:Blue, failed: no enumerator of Color has that name or value"},
        {RefBase::ParseValue<Color>("7").has_value(),
         "ParseValue type:tables_test.Color, value:7, failed: no enumerator of Color has that name or value"},
    };
    // A braced list is evaluated from left to right, so the calls above logged in the order of the
    // entries. Collecting the messages in that same order lets one comparison check all lines and
    // their sequence.
    std::vector<std::string> expected;
    for (const auto& [read, message] : results) {
        SCOPED_TRACE(message);
        EXPECT_FALSE(read);
        expected.push_back(message);
    }
    EXPECT_EQ(Messages(capture), expected);
}

} // namespace
} // namespace tables_test
