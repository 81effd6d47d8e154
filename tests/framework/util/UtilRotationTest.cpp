/*
 * Checks how Util builds rotations from directions, integrates them over time and damps them
 * toward a target. Results are mostly judged by where they send the forward and up axes, which
 * here are +Z and +Y. The damping helpers keep their velocity in a variable of the caller, so the
 * tests pass the same variable on from frame to frame. Calls with zero time check that neither the
 * value nor that velocity moves.
 */
#include "framework/util/Util.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kTolerance = 1e-4f;
const glm::vec3 kRight(1, 0, 0), kUp(0, 1, 0), kForward(0, 0, 1);

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Components are compared with their signs, so q and -q fail here although they are the same
// rotation. Tests that use this overload therefore also fix the sign.
void ExpectNear(const glm::quat& actual, const glm::quat& expected, const char* what) {
    EXPECT_NEAR(actual.w, expected.w, kTolerance) << what;
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Length4 and Dot4 treat a quaternion as a plain four-vector, to check unit length and whether a
// derivative is at right angles to its rotation.
float Length4(const glm::quat& q) { return glm::length(glm::vec4(q.x, q.y, q.z, q.w)); }
float Dot4(const glm::quat& a, const glm::quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

TEST(UtilRotationTest, LookRotationMapsForwardAndUp) {
    // The forward vector has length 3, so the helper must not depend on a unit input.
    const glm::quat q = Util::LookRotation(glm::vec3(3, 0, 0), kUp);
    ExpectNear(q * kForward, kRight, "forward");
    ExpectNear(q * kUp, kUp, "up");

    const glm::quat none = Util::LookRotation(glm::vec3(0), kUp);
    ExpectNear(none, glm::quat(1, 0, 0, 0), "zero forward");
    // Up along the view direction: still looks the right way.
    ExpectNear(Util::LookRotation(kUp, kUp) * kForward, kUp, "up along forward");
    ExpectNear(Util::LookRotation(-kForward, kUp) * kForward, -kForward, "turned round");
}

TEST(UtilRotationTest, UpForwardQuatKeepsTheChosenDirectionExactly) {
    // These two are not at right angles, their dot product being about 0.26, so a rotation can
    // match only one of them exactly. The flag decides which. The other axis is then checked to be
    // perpendicular to the kept one and to lean to the side it was asked for.
    const glm::vec3 up = glm::normalize(glm::vec3(0, 1, 0.5f));
    const glm::vec3 forward = glm::normalize(glm::vec3(1, 0.3f, 0));

    const glm::quat keepForward = Util::UpForwardQuat(up, forward, true);
    ExpectNear(keepForward * kForward, forward, "fixUp: forward kept");
    EXPECT_NEAR(glm::dot(keepForward * kUp, forward), 0.0f, kTolerance);
    EXPECT_GT(glm::dot(keepForward * kUp, up), 0.0f);

    const glm::quat keepUp = Util::UpForwardQuat(up, forward, false);
    ExpectNear(keepUp * kUp, up, "no fixUp: up kept");
    EXPECT_NEAR(glm::dot(keepUp * kForward, up), 0.0f, kTolerance);
    EXPECT_GT(glm::dot(keepUp * kForward, forward), 0.0f);
}

TEST(UtilRotationTest, AngularVelocityAndDerivativeAreInverse) {
    const glm::quat current = glm::normalize(glm::quat(0.8f, 0.1f, -0.4f, 0.3f));
    const glm::vec3 angularVelocity(0.3f, -1.0f, 2.0f);
    // The round trip shows that the two conversions undo each other. It does not tell in which
    // frame the angular velocity is given.
    const glm::quat deriv = Util::AngVelToDeriv(current, angularVelocity);
    ExpectNear(Util::DerivToAngVel(current, deriv), angularVelocity, "round trip");
    // A rotation's derivative is tangent to the unit sphere.
    EXPECT_NEAR(Dot4(deriv, current), 0.0f, kTolerance);
}

TEST(UtilRotationTest, IntegrateRotationFollowsTheSpin) {
    glm::quat rotation(1, 0, 0, 0);
    // 1000 steps of 0.001 s at 1 rad/s add up to one radian. So many steps would also let rounding
    // errors in the length build up, which the length check below would reveal.
    for (int step = 0; step < 1000; ++step) rotation = Util::IntegrateRotation(rotation, glm::vec3(0, 1, 0), 0.001f);
    // One radian about +Y.
    ExpectNear(rotation * kForward, glm::vec3(std::sin(1.0f), 0, std::cos(1.0f)), "after 1 s");
    EXPECT_NEAR(Length4(rotation), 1.0f, kTolerance);

    const glm::quat start = glm::normalize(glm::quat(0.5f, 0.5f, 0.1f, 0.0f));
    ExpectNear(Util::IntegrateRotation(start, glm::vec3(5, 0, 0), 0.0f), start, "no time");
    ExpectNear(Util::IntegrateRotation(start, glm::vec3(5, 0, 0), -0.1f), start, "negative time");
    // A zero quaternion has no length to normalize by, and has to come back as zero instead of
    // NaN.
    ExpectNear(Util::IntegrateRotation(glm::quat(0, 0, 0, 0), glm::vec3(1, 0, 0), 0.1f), glm::quat(0, 0, 0, 0),
               "zero rotation");
}

TEST(UtilRotationTest, SmoothDampSettlesOnTheTargetTheShortWay) {
    const glm::quat target = glm::angleAxis(glm::radians(90.0f), kUp);
    glm::quat rotation(1, 0, 0, 0);
    // Holds the rate of change between calls. It starts at zero for a rotation at rest and is
    // updated by each call.
    glm::quat deriv(0, 0, 0, 0);
    // 150 frames of 0.02 s make 3 s, fifteen times the smoothing time of 0.2 s, which is ample to
    // settle.
    for (int frame = 0; frame < 150; ++frame) {
        // −target is the same rotation; the result must still come out near +target.
        rotation = Util::SmoothDamp(rotation, -target, deriv, 0.2f, 0.02f);
        // ASSERT stops at the first bad frame, as later frames build on its result. The rotation
        // must stay of unit length and the derivative tangent to it.
        ASSERT_NEAR(Length4(rotation), 1.0f, kTolerance) << frame;
        ASSERT_NEAR(Dot4(rotation, deriv), 0.0f, kTolerance) << frame;
    }
    ExpectNear(rotation, target, "after 3 s");

    // A copy goes into the call, so deriv remains as the value to compare with.
    glm::quat still = deriv;
    ExpectNear(Util::SmoothDamp(rotation, glm::quat(1, 0, 0, 0), still, 0.2f, 0.0f), rotation, "no time");
    ExpectNear(still, deriv, "velocity kept without time");
}

TEST(UtilRotationTest, SmoothDampValueApproachesWithoutOvershoot) {
    float position = 0.0f;
    float velocity = 0.0f;
    float previous = position;
    for (int frame = 0; frame < 150; ++frame) {
        // INFINITY means no speed limit. The velocity is passed by reference and carries the
        // motion into the next frame.
        position = Util::SmoothDampValue(position, 10.0f, velocity, 0.3f, INFINITY, 0.02f);
        ASSERT_GE(position, previous) << frame;
        ASSERT_LE(position, 10.0f) << frame;
        previous = position;
    }
    EXPECT_NEAR(position, 10.0f, 0.01f);

    // Starting fast toward the target, it stops on it instead of passing it.
    float fast = 9.9f;
    // At 100 per second a step of 0.02 s would cover 2 without damping, far more than the 0.1 that
    // is left. The velocity must drop to zero as well, or the next step would leave the target.
    float fastVelocity = 100.0f;
    EXPECT_EQ(Util::SmoothDampValue(fast, 10.0f, fastVelocity, 0.3f, INFINITY, 0.02f), 10.0f);
    EXPECT_EQ(fastVelocity, 0.0f);

    // The speed limit holds the approach back.
    float limited = 0.0f;
    float limitedVelocity = 0.0f;
    // 50 frames of 0.02 s are one second, so a limit of 1 per second allows a way of about 1. The
    // lower bound makes sure that the value moves at all.
    for (int frame = 0; frame < 50; ++frame) {
        limited = Util::SmoothDampValue(limited, 10.0f, limitedVelocity, 0.3f, 1.0f, 0.02f);
    }
    EXPECT_LT(limited, 1.1f);
    EXPECT_GT(limited, 0.5f);

    float unchanged = 3.0f;
    float keptVelocity = 2.0f;
    EXPECT_EQ(Util::SmoothDampValue(unchanged, 10.0f, keptVelocity, 0.3f, INFINITY, 0.0f), 3.0f);
    EXPECT_EQ(keptVelocity, 2.0f);
}

} // namespace
