/*
 * Follows a track from text to something a game can load. Parsing turns the statements into a
 * description or a list of errors; building turns a description into geometry and a report of its
 * measurements; loading reads the named file under the resource root, goes through both and caches
 * the result, or gives the fallback ring. The loading tests write their own files into a temporary
 * folder, and since the root and the cache are shared by the whole process, both are set up and
 * put back round each test.
 */
#include "content/track/TrackBuild.h"
#include "content/track/TrackBuilder.h"
#include "content/track/TrackDescription.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

// The smallest sound track: a square of four points, closed, an entry and two coins.
constexpr const char* kSquare = R"(# a square
theme B
width 1.2
point 0 0 0
point 4 -0.1 0
point 4 -0.2 4
point 0 -0.1 4
point 0 0 0
entry 0.2
coin 1
coin 2.5 length 0.8
pushrow 3 3.9 1.0
)";

TEST(TrackFileTest, ReadsEveryStatement) {
    content::TrackParseResult parsed = content::ParseTrack(kSquare, "Square.track");
    ASSERT_TRUE(parsed.track) << (parsed.errors.empty() ? "" : parsed.errors.front());
    const content::TrackDescription& d = *parsed.track;
    EXPECT_EQ(d.theme, 'B');
    EXPECT_FLOAT_EQ(d.floorWidth, 1.2f);
    EXPECT_EQ(d.points.size(), 4u);  // the closing repeat is not kept
    EXPECT_FLOAT_EQ(d.entry, 0.2f);
    // Two coins and one row: a pushrow stays a single entry here and becomes separate pushers only
    // when the track is built.
    ASSERT_EQ(d.checkpoints.size(), 3u);
    EXPECT_EQ(d.checkpoints[1].kind, content::CheckpointKind::Coin);
    EXPECT_FLOAT_EQ(d.checkpoints[1].length, 0.8f);
    EXPECT_EQ(d.checkpoints[2].kind, content::CheckpointKind::Push);
    EXPECT_FLOAT_EQ(d.checkpoints[2].spacing, 1.0f);
    EXPECT_EQ(d.checkpoints[2].line, 12);
}

// Each bad file is refused with the file, the line and what is wrong.
TEST(TrackFileTest, RefusesBadFilesNamingFileAndLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string points = "point 0 0 0\npoint 4 0 0\npoint 4 0 4\npoint 0 0 4\n";  // lines 1-4
    const Case cases[] = {
        {points + "point 0 0 0\nentry 0\ncoin 1\ncoin 2\nbogus 3\n", "T.track:9: unknown statement 'bogus'"},
        {points + "entry 0\ncoin 1\ncoin 2\n", "T.track:7: the loop is not closed: the last point must repeat the first"},
        {points + "point 0 0 0\nentry 0\ncoin 1\n", "T.track:7: a track needs at least 2 coin checkpoints, found 1"},
        {points + "point 0 0 0\nentry 0\n", "T.track:6: a track needs at least 2 coin checkpoints, found 0"},
        {points + "point 0 0 0\ncoin 1\ncoin 2\n", "T.track:7: no entry"},
        {points + "point 0 zero 0\n", "T.track:5: 'zero' is not a number"},
        {points + "point 0 0 0\nentry 9\ncoin 1\ncoin 2\n", "T.track:6: entry 9 is outside the loop (0 to 4)"},
        {points + "point 0 0 0\nentry 0\ncoin 1\ncoin 2\npushrow 1 2\n", "T.track:9: 'pushrow' takes 3 values and an optional 'length L'"},
        {points + "point 0 0 0\nentry 0\ncoin 1\ncoin 2 length -1\n", "T.track:8: '-1' is not a length"},
        {"point 0 0 0\npoint 1 0 0\npoint 0 0 0\nentry 0\n", "T.track:4: a track needs at least 4 points, found 2"},
        {points + "point 0 0 0\ntheme Q\nentry 0\ncoin 1\ncoin 2\n", "T.track:6: unknown theme 'Q' (A, B or C)"},
    };
    for (const Case& c : cases) {
        content::TrackParseResult parsed = content::ParseTrack(c.text, "T.track");
        EXPECT_FALSE(parsed.track) << c.error;
        // The expected message may stand anywhere in the list, so further complaints about the
        // same file do not fail the case.
        EXPECT_NE(std::find(parsed.errors.begin(), parsed.errors.end(), c.error), parsed.errors.end())
            << "expected: " << c.error << "\nfirst: " << (parsed.errors.empty() ? "(none)" : parsed.errors.front());
    }
}

// The report catches the shapes that stop or mislead balls, before any ball rolls.
TEST(TrackReportTest, FlagsShapesThatStopBalls) {
    // The body must close its own loop and end in a newline, as the entry and the two required
    // coins are appended straight after it. EXPECT is used because ASSERT cannot return from a
    // lambda that yields a value.
    auto build = [](const std::string& body) {
        content::TrackParseResult parsed = content::ParseTrack(body + "entry 0\ncoin 1\ncoin 2.5\n", "T.track");
        EXPECT_TRUE(parsed.track) << (parsed.errors.empty() ? "" : parsed.errors.front());
        return content::BuildTrackLayout(*parsed.track).report;
    };
    // A wide gentle oval: sound.
    std::string oval;
    // Sixteen points, 22.5° apart, on an ellipse with half axes 5 and 3. The first is (5, 0, 0),
    // which the closing point after the loop repeats.
    for (int i = 0; i < 16; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / 16;
        oval += "point " + std::to_string(5 * std::cos(a)) + " 0 " + std::to_string(3 * std::sin(a)) + "\n";
    }
    oval += "point 5 0 0\n";
    content::TrackReport sound = build(oval);
    // An ellipse bends tightest at the ends of its long axis, with radius 3² / 5 = 1.8, well above
    // the limit.
    EXPECT_GT(sound.tightestBendRadius, 1.1f);
    EXPECT_GT(sound.minSelfClearance, 1.0f);
    EXPECT_GT(sound.minCoinGap, 0.9f);
    EXPECT_NEAR(sound.length, 25.5f, 0.5f);  // the ellipse's perimeter

    // Square corners: the curve through four points bends far tighter than a ball can follow.
    EXPECT_LT(build("point 0 0 0\npoint 3 0 0\npoint 3 0 3\npoint 0 0 3\npoint 0 0 0\n").tightestBendRadius, 1.1f);
    // A flat figure of eight crosses itself at floor level.
    EXPECT_LT(build("point 0 0 0\npoint 4 0 3\npoint 8 0 0\npoint 4 0 -3\npoint 0 0 0.01\npoint -4 0 3\n"
                    "point -8 0 0\npoint -4 0 -3\npoint 0 0 0\n")
                  .minSelfClearance,
              0.0f);
    // A pusher right beside a coin: a ball inside both would earn every step.
    EXPECT_LT(build(oval + "push 1.2\n").minCoinGap, 0.9f);
}

class TrackLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(dir.path());
        std::filesystem::create_directories(dir / "Gyrell/Layout");
        // A track cached under the same name by an earlier test would otherwise be returned
        // without reading the new file.
        content::ClearTrackCache();
    }
    void TearDown() override {
        // Tracks built from the temporary folder must not reach later tests, which use another
        // root.
        content::ClearTrackCache();
        engine::Resources::SetRoot("assets");
    }
    void Write(const std::string& name, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before a test loads it.
        std::ofstream(dir / ("Gyrell/Layout/" + name + ".track")) << text;
    }
    TempDir dir;
    engine::LogCapture log;
};

TEST_F(TrackLoadTest, GoodFileBuildsOnceAndIsCached) {
    Write("Layout_T_01", kSquare);
    const content::TrackBuild& first = content::LoadTrack("Layout_T_01");
    EXPECT_FALSE(first.fallback);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0u);
    int coins = 0, pushes = 0;
    for (const content::CheckpointSpec& c : first.checkpoints) (c.kind == content::CheckpointKind::Coin ? coins : pushes)++;
    EXPECT_EQ(coins, 2);
    // The row covers 0.9 of a side about 4 long, some 3.6 units, so a spacing of 1 leaves room for
    // at least three.
    EXPECT_GE(pushes, 3);  // a row every unit over most of the last side
    // Comparing addresses shows that the second call returns the same build, not an equal one made
    // again.
    EXPECT_EQ(&content::LoadTrack("Layout_T_01"), &first);
}

TEST_F(TrackLoadTest, BadOrMissingFilesGiveTheFallbackRing) {
    Write("Layout_T_02", "point 0 0 0\npoint 4 0 0\nwhat is this\n");
    const content::TrackBuild& bad = content::LoadTrack("Layout_T_02");
    EXPECT_TRUE(bad.fallback);
    EXPECT_TRUE(log.Contains("Gyrell/Layout/Layout_T_02.track:3: unknown statement 'what'"));
    EXPECT_TRUE(log.Contains("Gyrell/Layout/Layout_T_02.track: bad track, the layout uses the fallback ring"));

    const content::TrackBuild& missing = content::LoadTrack("Layout_T_99");
    EXPECT_TRUE(missing.fallback);
    EXPECT_TRUE(log.Contains("Gyrell/Layout/Layout_T_99.track: no such track file, the layout uses the fallback ring"));

    // A name from a table cell cannot reach outside the assets folder.
    EXPECT_TRUE(content::LoadTrack("../../etc/passwd").fallback);

    // Both references were taken before later loads, so this also relies on cached tracks staying
    // in place as the cache grows. A fallback must be complete enough to draw, collide with and
    // play on.
    for (const content::TrackBuild* t : {&bad, &missing}) {
        EXPECT_FALSE(t->renderMesh.Empty());
        EXPECT_FALSE(t->collisionPieces.empty());
        EXPECT_GE(t->checkpoints.size(), 3u);
    }
}

} // namespace
