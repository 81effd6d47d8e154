/*
 * Checks the Catmull-Rom curve on its own and then as the route of a position tween. Build takes
 * the points and a resolution, SegmentPoint samples one segment by its own parameter, and Evaluate
 * takes a fraction of the whole length. DOPath builds on this by starting from the transform's
 * current position and moving through the waypoints as frames advance.
 */
#include "TweenFixture.h"

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/TransformTweens.h"

#include <glm/geometric.hpp>

#include <vector>

namespace {

TEST(CatmullRomPathTest, PassesThroughEveryPointAndEndsOnTheLast) {
    const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 0, 0}, {6, 1, -2}};
    engine::CatmullRomPath path;
    path.Build(points, 10);
    ASSERT_EQ(path.SegmentCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(glm::distance(path.SegmentPoint(i, 0), points[i]), 1e-5f) << i;
        EXPECT_LT(glm::distance(path.SegmentPoint(i, 1), points[i + 1]), 1e-5f) << i;
    }
    // The ends are compared exactly, without a tolerance, and a fraction past 1 is held at the
    // last point.
    EXPECT_EQ(path.Evaluate(0), points.front());
    EXPECT_EQ(path.Evaluate(1), points.back());
    EXPECT_EQ(path.Evaluate(2), points.back());
}

TEST(CatmullRomPathTest, WalksAtConstantSpeed) {
    // Evenly spaced points on a line: the curve is the line, walked evenly.
    engine::CatmullRomPath line;
    line.Build(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 10);
    EXPECT_NEAR(line.Length(), 3, 1e-4);
    // Fraction k / 6 of a line of length 3 lies at x = k * 0.5.
    for (int k = 0; k <= 6; ++k) EXPECT_NEAR(line.Evaluate(static_cast<float>(k) / 6.0f).x, static_cast<float>(k) * 0.5f, 1e-4) << k;

    // On a curve, equal fractions are equal lengths of the curve (measured in fine chords).
    engine::CatmullRomPath curve;
    curve.Build(std::vector<glm::vec3>{{0, 0, 0}, {1, 3, 0}, {2, 0, 0}, {5, 1, 0}}, 50);
    // The curve is cut into 20 equal fractions, each measured with 20 chords. The 2% tolerance
    // allows for chords being shorter than the arc and for the path's own sampled lengths.
    const int steps = 20, fine = 20;
    float step = curve.Length() / steps;
    for (int k = 0; k < steps; ++k) {
        float arc = 0;
        for (int f = 0; f < fine; ++f) {
            float a = (static_cast<float>(k) + static_cast<float>(f) / float(fine)) / static_cast<float>(steps),
                  b = (static_cast<float>(k) + static_cast<float>(f + 1) / float(fine)) / static_cast<float>(steps);
            arc += glm::distance(curve.Evaluate(a), curve.Evaluate(b));
        }
        EXPECT_NEAR(arc, step, step * 0.02f) << k;
    }
}

TEST(CatmullRomPathTest, DegeneratePathsStayPut) {
    engine::CatmullRomPath path;
    path.Build(std::vector<glm::vec3>{}, 10);
    // With no points at all, the path evaluates to the origin.
    EXPECT_EQ(path.Evaluate(0.5f), glm::vec3(0));
    path.Build(std::vector<glm::vec3>{{1, 2, 3}}, 10);
    EXPECT_EQ(path.Evaluate(0.5f), glm::vec3(1, 2, 3));
    // A repeated point makes a segment of no length.
    path.Build(std::vector<glm::vec3>{{1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0);
    // A resolution of 0 is raised to 1.
    EXPECT_EQ(path.Resolution(), 1);
    EXPECT_EQ(path.Evaluate(1), glm::vec3(2, 0, 0));
    // This would fail on NaN as well, which a division by the zero-length segment could produce.
    EXPECT_GE(path.Evaluate(0.5f).x, 1);
}

using PathTweenTest = TweenFixture;

TEST_F(PathTweenTest, MovesFromTheCurrentPositionThroughTheWaypoints) {
    t.SetPosition({0, 0, 0});
    t.SetLocalEulerAngles({0, 30, 0});
    const glm::vec3 waypoints[] = {{1, 1, 0}, {2, 0, 0}};
    int completions = 0;
    engine::DOPath(t, waypoints, 1).SetEase(engine::Ease::Linear).OnComplete([&] { ++completions; });
    // Two frames are half of the one-second tween, so a frame here advances a quarter of a second.
    Frames(2);
    // The path is symmetric: half its length is its top.
    EXPECT_LT(glm::distance(t.position(), glm::vec3(1, 1, 0)), 1e-2f);
    Frames(2);
    EXPECT_EQ(t.position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(t.localEulerAngles().y, 30, 1e-3);  // orientation left alone

    // Incremental loops carry on from the end of the last loop.
    const glm::vec3 onwards[] = {{3, 1, 0}, {4, 0, 0}};
    // The path runs from (2, 0, 0) to (4, 0, 0), so the second loop is shifted by (2, 0, 0). Six
    // frames are one loop and a half, which puts the top at (3, 1, 0) + (2, 0, 0) = (5, 1, 0).
    engine::DOPath(t, onwards, 1).SetEase(engine::Ease::Linear).SetLoops(2, engine::LoopType::Incremental);
    Frames(6);
    EXPECT_LT(glm::distance(t.position(), glm::vec3(5, 1, 0)), 1e-2f);
    Frames(2);
    EXPECT_LT(glm::distance(t.position(), glm::vec3(6, 0, 0)), 1e-4f);
}

} // namespace
