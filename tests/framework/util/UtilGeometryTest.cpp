/*
 * Checks the curve, segment and turning helpers of Util against points worked out by hand. Most
 * expectations lie on an axis or in a coordinate plane, so each can be followed without a
 * calculator. Next to the regular cases stand the degenerate ones, such as an empty segment or a
 * direction along the segment, where the helpers must fall back to a plain point.
 */
#include "framework/util/Util.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace {

constexpr float kTolerance = 1e-5f;

// Compares each component on its own, so a failure shows the axis, and `what` names the case.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

TEST(UtilGeometryTest, QuadraticBezier) {
    const glm::vec3 start(0, 0, 0), end(4, 0, 0), center(2, 4, 0);
    ExpectNear(Util::GetBezierPoint(start, end, center, 0.0f), start, "t = 0");
    ExpectNear(Util::GetBezierPoint(start, end, center, 1.0f), end, "t = 1");
    // The control point is the third argument. Its weight at t = 0.5 is 0.5 and that of each end
    // 0.25, so x = 0.5 · 2 + 0.25 · 4 = 2 and y = 0.5 · 4 = 2.
    ExpectNear(Util::GetBezierPoint(start, end, center, 0.5f), glm::vec3(2, 2, 0), "t = 0.5");
    // Not clamped: (1−t)² = 1, 2t(1−t) = −4, t² = 4.
    ExpectNear(Util::GetBezierPoint(start, end, center, 2.0f), glm::vec3(8, -16, 0), "t = 2");
}

// The arc of GetBezierByG rises half the distance above the midpoint, whatever the tilt of the
// segment, and t is clamped.
TEST(UtilGeometryTest, BezierByGravityArc) {
    const glm::vec3 start(0, 0, 0), end(4, 0, 0);
    // The control point lies 0.5 · 4 = 2 above the midpoint, and the curve takes half of that at t
    // = 0.5, hence the apex at y = 1.
    ExpectNear(Util::PointsCenter(start, end, glm::vec3(0, 1, 0), 0.5f), glm::vec3(2, 2, 0), "control point");
    ExpectNear(Util::GetBezierByG(start, end, 0.5f), glm::vec3(2, 1, 0), "apex");
    ExpectNear(Util::GetBezierByG(start, end, -1.0f), start, "below 0");
    ExpectNear(Util::GetBezierByG(start, end, 3.0f), end, "above 1");
}

TEST(UtilGeometryTest, PointsCenterUsesThePartOfUpAcrossTheSegment) {
    const glm::vec3 start(0, 0, 0), end(4, 0, 0);
    // The x part of up runs along the segment and is dropped. The rest gives only a direction, its
    // length being replaced by factor times distance: 0.5 · 4 = 2 here, and 1 · 4 = 4 below
    // although up is 3 long.
    ExpectNear(Util::PointsCenter(start, end, glm::vec3(1, 1, 0), 0.5f), glm::vec3(2, 2, 0), "tilted up");
    ExpectNear(Util::PointsCenter(start, end, glm::vec3(0, 0, 3), 1.0f), glm::vec3(2, 0, 4), "sideways up");
    // Up along the segment has no part across it: the plain midpoint.
    ExpectNear(Util::PointsCenter(start, end, glm::vec3(1, 0, 0), 0.5f), glm::vec3(2, 0, 0), "up along");
}

TEST(UtilGeometryTest, PointsMiddleTurnsTheSegmentTowardTo) {
    const glm::vec3 start(1, 0, 0), end(3, 0, 0);
    // The offset (2, 0, 0) from start turns to (0, 2, 0), and the factor 1 takes its full length.
    // With 0.5 and no turn the result is the midpoint.
    ExpectNear(Util::PointsMiddle(start, end, glm::vec3(0, 1, 0), 90.0f, 1.0f), glm::vec3(1, 2, 0), "90 degrees");
    ExpectNear(Util::PointsMiddle(start, end, glm::vec3(0, 1, 0), 0.0f, 0.5f), glm::vec3(2, 0, 0), "no turn");
    // `to` along the segment gives no axis: no turn.
    ExpectNear(Util::PointsMiddle(start, end, glm::vec3(5, 0, 0), 90.0f, 0.5f), glm::vec3(2, 0, 0), "no axis");
    ExpectNear(Util::PointsMiddle(start, start, glm::vec3(0, 1, 0), 90.0f, 1.0f), start, "empty segment");
}

TEST(UtilGeometryTest, NearestPointToLineStaysOnTheSegment) {
    const glm::vec3 start(0, 0, 0), end(10, 0, 0);
    ExpectNear(Util::NearestPointToLine(start, end, glm::vec3(3, 5, 0)), glm::vec3(3, 0, 0), "inside");
    // The foot of the perpendicular would be at x = -2 here and at x = 12 below, both outside, so
    // the nearer end is returned.
    ExpectNear(Util::NearestPointToLine(start, end, glm::vec3(-2, 1, 0)), start, "before start");
    ExpectNear(Util::NearestPointToLine(start, end, glm::vec3(12, -1, 3)), end, "beyond end");
    ExpectNear(Util::NearestPointToLine(start, start, glm::vec3(1, 1, 1)), start, "empty segment");
}

TEST(UtilGeometryTest, GetRotPosTurnsInTheChosenPlane) {
    // About the vertical: x–z plane, y taken from the centre.
    ExpectNear(Util::GetRotPos(glm::vec3(1, 5, 0), glm::vec3(0, 2, 0), 90.0f, true), glm::vec3(0, 2, 1), "x-z 90");
    // The offset from the centre turns, not the point itself: (1, 0) in x–z becomes (-1, 0), and
    // adding the centre (1, 1) gives (0, 1).
    ExpectNear(Util::GetRotPos(glm::vec3(2, 0, 1), glm::vec3(1, 0, 1), 180.0f, true), glm::vec3(0, 0, 1), "x-z 180");
    // x–y plane, z taken from the centre.
    ExpectNear(Util::GetRotPos(glm::vec3(1, 0, 7), glm::vec3(0, 0, 3), 90.0f, false), glm::vec3(0, 1, 3), "x-y 90");
    // A positive angle turns +x toward +y, so +y goes on to -x.
    ExpectNear(Util::GetRotPos(glm::vec3(0, 1, 0), glm::vec3(0, 0, 0), 90.0f, false), glm::vec3(-1, 0, 0), "x-y dv");
}

} // namespace
