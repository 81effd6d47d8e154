/*
 * Feeds script text to ParseScript and checks the commands it returns or the exact error it
 * reports. Each command becomes one ScriptCommand whose kind decides which of the other fields
 * carry its arguments: seconds, frames, flag, key, path or the coordinates. The first three tests
 * cover accepted input and how it is normalized. The last is a table of refused input, where one
 * bad line fails the whole script and the message gives that line's number.
 */
#include "engine/platform/Script.h"

#include <gtest/gtest.h>

namespace {

using Kind = engine::ScriptCommand::Kind;

TEST(ScriptTest, ParsesEveryCommandAndSkipsComments) {
    std::string error;
    auto script = engine::ParseScript("# a run\n"
                                      "wait 1.5\r\n"
                                      "\n"
                                      "frames 10   # ten frames\n"
                                      "focus false\n"
                                      "pause true\n"
                                      "clock +3600\n"
                                      "quit\n",
                                      &error);
    ASSERT_TRUE(script) << error;
    // Eight lines give six commands: the comment line and the blank line yield none, and the
    // comment after "frames 10" is cut off.
    ASSERT_EQ(script->size(), 6u);
    EXPECT_EQ((*script)[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ((*script)[0].seconds, 1.5);
    EXPECT_EQ((*script)[0].line, 2);
    EXPECT_EQ((*script)[1].frames, 10);
    EXPECT_FALSE((*script)[2].flag);
    EXPECT_EQ((*script)[3].kind, Kind::Pause);
    EXPECT_TRUE((*script)[3].flag);
    // The offset of a clock command shares the seconds field with wait, without its plus sign.
    EXPECT_DOUBLE_EQ((*script)[4].seconds, 3600);
    EXPECT_EQ((*script)[5].kind, Kind::Quit);
}

TEST(ScriptTest, ParsesDragsAndKeys) {
    std::string error;
    auto script = engine::ParseScript("drag 10 20.5 -30 400 0.25\n"
                                      "key Space\n"
                                      "key left   shift  # held with the mouse\n"
                                      "key f12\n",
                                      &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 4u);
    const engine::ScriptCommand& drag = (*script)[0];
    EXPECT_EQ(drag.kind, Kind::Drag);
    EXPECT_DOUBLE_EQ(drag.x1, 10);
    EXPECT_DOUBLE_EQ(drag.y1, 20.5);
    // Negative coordinates are accepted, while a negative duration is an error in the table below.
    EXPECT_DOUBLE_EQ(drag.x2, -30);
    EXPECT_DOUBLE_EQ(drag.y2, 400);
    EXPECT_DOUBLE_EQ(drag.seconds, 0.25);
    EXPECT_EQ((*script)[1].kind, Kind::Key);
    EXPECT_EQ((*script)[1].key, "space");
    // Key names are lowercased, as with "Space" above, and a run of blanks between words becomes
    // one, so "left   shift" and "left shift" name the same key.
    EXPECT_EQ((*script)[2].key, "left shift");
    EXPECT_EQ((*script)[3].key, "f12");
}

TEST(ScriptTest, ParsesTapsAtPointsAndControlsAndHolds) {
    std::string error;
    auto script = engine::ParseScript("tap 270 480.5\n"
                                      "tap Win_MainWindow/mFreeRunner/btnMain\n"
                                      "hold Win_MainWindow/btnSummon 1.5\n",
                                      &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 3u);
    EXPECT_EQ((*script)[0].kind, Kind::Tap);
    EXPECT_TRUE((*script)[0].hasPoint);
    EXPECT_DOUBLE_EQ((*script)[0].x1, 270);
    EXPECT_DOUBLE_EQ((*script)[0].y1, 480.5);
    EXPECT_EQ((*script)[1].kind, Kind::Tap);
    // The number of arguments picks the form: two are read as a point, one as a control path. That
    // is why "tap 10 up" in the table below fails on a coordinate and "tap a b c" on usage.
    EXPECT_FALSE((*script)[1].hasPoint);
    EXPECT_EQ((*script)[1].path, "Win_MainWindow/mFreeRunner/btnMain");
    EXPECT_EQ((*script)[2].kind, Kind::Hold);
    EXPECT_EQ((*script)[2].path, "Win_MainWindow/btnSummon");
    EXPECT_DOUBLE_EQ((*script)[2].seconds, 1.5);
}

TEST(ScriptTest, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"jump 3\n", "script line 1: unknown command 'jump'"},
        {"wait 1\nwait soon\n", "script line 2: bad number of seconds 'soon' (expected 0 to 1e+09 seconds)"},
        {"wait -1\n", "script line 1: bad number of seconds '-1' (expected 0 to 1e+09 seconds)"},
        {"wait 1.5e9\n", "script line 1: bad number of seconds '1.5e9' (expected 0 to 1e+09 seconds)"},
        {"frames 2.5\n", "script line 1: bad frame count '2.5' (expected 0 to 1000000000000)"},
        {"focus maybe\n", "script line 1: expected true or false, got 'maybe'"},
        {"clock 60\n", "script line 1: expected +SECONDS, got '60' (expected 0 to 1e+09 seconds)"},
        {"clock +1e300\n", "script line 1: expected +SECONDS, got '+1e300' (expected 0 to 1e+09 seconds)"},
        {"\n\nwait\n", "script line 3: usage: wait SECONDS"},
        {"quit now\n", "script line 1: usage: quit"},
        {"drag 1 2 3 4\n", "script line 1: usage: drag X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 x 4 1\n", "script line 1: bad coordinate 'x'"},
        {"drag 1 2 3 inf 1\n", "script line 1: bad coordinate 'inf'"},
        {"drag 1 2 3 4 -1\n", "script line 1: bad number of seconds '-1' (expected 0 to 1e+09 seconds)"},
        {"key\n", "script line 1: usage: key NAME"},
        {"wait 1\nkey hyper\n", "script line 2: unknown key 'hyper'"},
        {"key f13\n", "script line 1: unknown key 'f13'"},
        {"tap\n", "script line 1: usage: tap PATH | tap X Y"},
        {"tap 10 up\n", "script line 1: bad coordinate 'up'"},
        {"tap a b c\n", "script line 1: usage: tap PATH | tap X Y"},
        {"hold btn\n", "script line 1: usage: hold PATH SECONDS"},
        {"hold btn -2\n", "script line 1: bad number of seconds '-2' (expected 0 to 1e+09 seconds)"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Nothing is returned even when earlier lines were good, as in "wait 1\nwait soon\n".
        EXPECT_FALSE(engine::ParseScript(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
