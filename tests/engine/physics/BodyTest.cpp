/*
 * Steps small physics scenes forward and checks how bodies, colliders and transforms act on each
 * other. Steps(n) advances the world by n fixed steps of 0.02 s, and Ball and StaticBox place the
 * objects. Poses travel both ways: a step writes a dynamic body's pose to its transform, and a
 * transform moved by code teleports the body. Several tests check a value before the next step on
 * purpose, to show that a change takes effect at once. The rolling and fast-ball tests run once
 * for each floor or speed.
 */
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::ForceMode;
using engine::Rigidbody;

// A ball rolling without slipping at 5 u/s keeps its speed and its line over a floor of
// 0.25-unit triangles and over one of box slabs: no bump at an internal edge or a joint lifts it
// or turns it aside.
enum class Floor { FineMesh, Slabs };
// The parameter selects the floor, so both floors have to meet the same limits.
class RollingTest : public PhysicsTest, public ::testing::WithParamInterface<Floor> {};

TEST_P(RollingTest, BallRollsOverInternalEdgesWithoutLosingSpeedLiftOrDrift) {
    if (GetParam() == Floor::FineMesh) FineFloor();
    else SlabFloor();
    const float r = 0.25f;
    Rigidbody& ball = Ball("ball", {0.1f, r, 1.0f}, r);
    // With no angular drag, only the contacts with the floor can take speed from the ball.
    ball.SetAngularDrag(0);
    ball.SetVelocity({0, 0, 5});
    // Rolling without slipping needs a spin of v / r = 5 / 0.25 = 20 rad/s, which leaves the
    // contact point at rest on the floor. With any other spin friction would change the speed, and
    // the test would measure that instead of the edges.
    ball.SetAngularVelocity({5 / r, 0, 0});  // rolling along +Z about +X
    Steps(5);  // settle onto the floor
    float maxLift = 0, maxDrift = 0;
    // Read after settling, so that the 1% limit below covers only the rolling.
    float startSpeed = glm::length(ball.velocity());
    for (int i = 0; i < 250; ++i) {  // 5 s: about 25 units, over 100 rows of triangles
        Steps(1);
        // The largest value over every step is kept, because a bump lasts a few steps and would be
        // gone by the end.
        maxLift = std::max(maxLift, std::abs(ball.position().y - r));
        maxDrift = std::max(maxDrift, std::abs(ball.position().x - 0.1f));
    }
    EXPECT_NEAR(startSpeed, 5.0f, 0.05f);
    EXPECT_NEAR(glm::length(ball.velocity()), startSpeed, 0.01f * startSpeed);
    EXPECT_LT(maxLift, 0.01f);
    EXPECT_LT(maxDrift, 0.01f);
    EXPECT_LT(std::abs(ball.velocity().y), 0.02f);
    // From z = 1, 255 steps of 0.02 s at 5 u/s lead to about 26.5, so 25 leaves a small margin.
    EXPECT_GT(ball.position().z, 25.0f);
}
INSTANTIATE_TEST_SUITE_P(Floors, RollingTest, ::testing::Values(Floor::FineMesh, Floor::Slabs),
                         [](const auto& floor) { return floor.param == Floor::FineMesh ? "FineMesh" : "Slabs"; });

// A sphere meets a box at one point, so a ball on slabs carries one contact per slab it touches
// (two where slabs overlap at a joint). The points of earlier steps, which a slow roll leaves
// within Bullet's breaking distance, would each be more work for the solver.
TEST_F(PhysicsTest, ABallRollingOnSlabsTouchesEachAtOnePoint) {
    SlabFloor();
    const float r = 0.25f;
    const float speeds[] = {0.3f, 1.0f, 2.0f};  // side by side, 1 unit apart
    std::vector<Rigidbody*> balls;
    for (float speed : speeds) {
        // x is -0.7, 0 and 1, far enough apart for balls of radius 0.25 not to touch, so the
        // contacts counted are those with the floor.
        Rigidbody& ball = Ball("ball", {speed - 1.0f, r, 1.0f}, r);
        ball.SetVelocity({0, 0, speed});
        ball.SetAngularVelocity({speed / r, 0, 0});
        balls.push_back(&ball);
    }
    int most = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        most = std::max(most, World().profile().contacts);
    }
    // The count is for the whole world: three balls, each with at most two contacts, when it
    // crosses a joint.
    EXPECT_LE(most, 2 * 3);
    // Fewer contacts must still carry the balls at their proper height.
    for (Rigidbody* ball : balls) EXPECT_NEAR(ball->position().y, r, 0.01f);
}

TEST_F(PhysicsTest, DynamicBodyWritesItsPoseToTheTransformAfterEachStep) {
    Rigidbody& ball = Ball("ball", {0, 10, 0});
    Steps(10);
    EXPECT_LT(ball.transform().position().y, 10.0f);
    EXPECT_EQ(ball.transform().position(), ball.position());
}

TEST_F(PhysicsTest, MovingTheTransformOfADynamicBodyTeleportsIt) {
    // The box is 1 high and centred at -0.5, so its top is at y = 0 and a ball of radius 0.25
    // rests at 0.25.
    StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& ball = Ball("ball", {0, 0.25f, 0});
    ball.SetVelocity({1, 0, 0});
    Steps(5);
    ball.transform().SetPosition({5, 3, 5});
    Steps(1);
    // The tolerance leaves room for one step of the ball's own motion, 1 × 0.02 = 0.02.
    EXPECT_NEAR(ball.position().x, 5.0f, 0.05f);
    EXPECT_NEAR(ball.position().z, 5.0f, 0.05f);
    EXPECT_GT(ball.position().y, 2.9f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    Rigidbody& body = Ball("pusher", {0, 5, 0});
    body.SetIsKinematic(true);
    Steps(10);
    EXPECT_EQ(body.position(), glm::vec3(0, 5, 0));
    body.transform().SetPosition({1, 2, 3});
    Steps(1);
    EXPECT_EQ(body.position(), glm::vec3(1, 2, 3));
}

TEST_F(PhysicsTest, SwitchingKinematicKeepsThePlaceAndLeavesTheBodyAwake) {
    StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& ball = Ball("ball", {0, 0.25f, 0});
    Steps(200);  // 4 s at rest: asleep
    // Needed for the checks below to mean anything: a ball that was still awake would pass them
    // without being woken.
    ASSERT_TRUE(ball.IsSleeping());

    ball.SetIsKinematic(true);
    EXPECT_FALSE(ball.IsSleeping());
    ball.transform().SetPosition({2, 3, 0});  // moved by code, as the queue step does
    Steps(3);
    EXPECT_EQ(ball.position(), glm::vec3(2, 3, 0));

    ball.SetIsKinematic(false);
    EXPECT_FALSE(ball.IsSleeping());
    EXPECT_EQ(ball.position(), glm::vec3(2, 3, 0));
    // The move to (2, 3, 0) must not be taken for motion. Spread over a single step it would be
    // about 170 units per second.
    EXPECT_EQ(ball.velocity(), glm::vec3(0));
    Steps(1);
    // A body left asleep by the switch would hang in the air here.
    EXPECT_LT(ball.position().y, 3.0f);  // falling under gravity straight away
    Steps(100);
    EXPECT_NEAR(ball.position().y, 0.25f, 0.02f);  // and landed on the ground, not through it
    EXPECT_NEAR(ball.position().x, 2.0f, 0.01f);
}

TEST_F(PhysicsTest, SwitchingToDynamicTakesTheTransformMovedThisFrame) {
    Rigidbody& ball = Ball("ball", {0, 5, 0});
    // Without gravity nothing moves the ball, so any difference below comes from the switch.
    ball.SetUseGravity(false);
    ball.SetIsKinematic(true);
    Steps(1);
    ball.transform().SetPosition({4, 5, 0});
    ball.SetIsKinematic(false);  // no step in between
    // No step has passed the new transform on to the body, so the switch has to read it. The steps
    // after this show that the old pose does not come back.
    EXPECT_EQ(ball.position(), glm::vec3(4, 5, 0));
    Steps(5);
    EXPECT_EQ(ball.position(), glm::vec3(4, 5, 0));
}

TEST_F(PhysicsTest, VelocityChangeIsIndependentOfMassAndImpulseIsNot) {
    World().SetGravity({0, 0, 0});
    Rigidbody& light = Ball("light", {0, 0, 0}, 0.25f, 1);
    Rigidbody& heavy = Ball("heavy", {5, 0, 0}, 0.25f, 10);
    light.AddForce({0.45f, 0, 0}, ForceMode::VelocityChange);
    heavy.AddForce({0.45f, 0, 0}, ForceMode::VelocityChange);
    // The velocity changes with the call itself, before any step.
    EXPECT_EQ(light.velocity(), glm::vec3(0.45f, 0, 0));
    EXPECT_EQ(heavy.velocity(), glm::vec3(0.45f, 0, 0));
    Steps(1);
    EXPECT_FLOAT_EQ(light.velocity().x, heavy.velocity().x);

    Rigidbody& a = Ball("a", {0, 5, 0}, 0.25f, 2);
    Rigidbody& b = Ball("b", {5, 5, 0}, 0.25f, 8);
    a.AddForce({0, 0, 4}, ForceMode::Impulse);
    b.AddForce({0, 0, 4}, ForceMode::Impulse);
    // An impulse is divided by the mass: 4 / 2 = 2 here and 4 / 8 = 0.5 for the heavier ball.
    EXPECT_FLOAT_EQ(a.velocity().z, 2.0f);
    EXPECT_FLOAT_EQ(b.velocity().z, 0.5f);
}

TEST_F(PhysicsTest, VelocityChangeWakesASleepingBody) {
    StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& ball = Ball("ball", {0, 0.25f, 0});
    Steps(200);
    ASSERT_TRUE(ball.IsSleeping());
    ball.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(ball.IsSleeping());
    Steps(10);
    // In 0.2 s the ball can cover about 0.2 units, and half of that leaves room for friction.
    EXPECT_GT(ball.position().x, 0.1f);
}

TEST_F(PhysicsTest, DragSlowsABodyByTheFixedStepFactor) {
    World().SetGravity({0, 0, 0});
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    ball.SetDrag(1);
    ball.SetVelocity({10, 0, 0});
    Steps(1);
    // The factor is 1 / (1 + drag × step), giving 9.8039. The tolerance is tight enough to tell it
    // from 1 - drag × step, 9.8000, and from exponential decay, 9.8020.
    EXPECT_NEAR(ball.velocity().x, 10.0f / (1 + 0.02f), 1e-3f);
}

class CcdTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// A 0.25-radius ball thrown at a wall 0.05 thick stops at it at every speed.
TEST_P(CcdTest, FastBallDoesNotTunnelThroughAThinWall) {
    World().SetGravity({0, 0, 0});
    StaticBox("wall", {10, 0, 0}, {0.05f, 4, 4});
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    // Even at 30 u/s the ball moves 0.6 per step, more than its diameter plus the wall, 0.55, and
    // at 240 it moves 4.8. Looking only at where it is after each step could therefore miss the
    // wall at every speed tested.
    ball.SetVelocity({GetParam(), 0, 0});
    Steps(100);
    EXPECT_LT(ball.position().x, 10.0f) << "speed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Speeds, CcdTest, ::testing::Values(30.0f, 60.0f, 120.0f, 240.0f),
                         [](const ::testing::TestParamInfo<float>& testInfo) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the speed is printed as a whole number.
                             return std::to_string(static_cast<int>(testInfo.param)) + "UnitsPerSecond";
                         });

TEST_F(PhysicsTest, SettingThePositionOfABodyMovesItsTransformToo) {
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    ball.SetUseGravity(false);
    ball.SetPosition({3, 4, 5});
    // Holds before any step has run.
    EXPECT_EQ(ball.transform().position(), glm::vec3(3, 4, 5));
    Steps(1);
    EXPECT_EQ(ball.position(), glm::vec3(3, 4, 5));
}

TEST_F(PhysicsTest, ColliderAddedBeforeTheBodyBecomesItsShape) {
    engine::GameObject& go = scene->CreateObject("ball");
    go.transform().SetPosition({0, 10, 0});
    auto& sphere = go.AddComponent<engine::SphereCollider>(0.5f);
    EXPECT_EQ(sphere.attachedRigidbody(), nullptr);
    auto& body = go.AddComponent<engine::Rigidbody>();
    EXPECT_EQ(sphere.attachedRigidbody(), &body);
    // colliderCount covers only colliders without a body. The sphere has become the body's shape,
    // so it is counted with the body and not twice.
    EXPECT_EQ(World().colliderCount(), 0);
    EXPECT_EQ(World().bodyCount(), 1);
    Steps(10);
    EXPECT_LT(go.transform().position().y, 10.0f);
}

TEST_F(PhysicsTest, ScaledObjectScalesItsCollider) {
    StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& ball = Ball("ball", {0, 3, 0}, 0.25f);
    // The scale is set when the collider already exists, so its shape has to follow: 0.25 × 2 =
    // 0.5, the resting height expected below.
    ball.transform().SetLocalScale(glm::vec3(2));
    Steps(150);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesWhatItMeetsAndSettingTheTransformTeleports) {
    World().SetGravity({0, 0, 0});
    Rigidbody& pusher = Ball("pusher", {0, 0, 0}, 0.5f);
    pusher.SetIsKinematic(true);
    // The gap is 1.2 - 0.5 - 0.25 = 0.45 and the pusher travels 0.5, so they meet towards the end
    // of the loop.
    Rigidbody& ball = Ball("ball", {1.2f, 0, 0}, 0.25f);
    for (int i = 0; i < 10; ++i) {
        pusher.MovePosition(pusher.transform().position() + glm::vec3(0.05f, 0, 0));  // 2.5 u/s
        Steps(1);
    }
    EXPECT_NEAR(pusher.position().x, 0.5f, 1e-5f);
    EXPECT_GT(ball.velocity().x, 1.0f);  // pushed along at about the pusher's speed

    Rigidbody& other = Ball("other", {10, 0, 0}, 0.25f);
    // The pusher now reaches to 9.9 and the ball begins at 9.75. If the jump of about 8.9 units
    // counted as speed, it would be some 445 units per second.
    pusher.transform().SetPosition({9.4f, 0, 0});  // a teleport into contact: no launch
    Steps(1);
    EXPECT_LT(std::abs(other.velocity().x), 1.0f);
}

TEST_F(PhysicsTest, DisablingTheBodyLeavesItsColliderAsAStaticOne) {
    Rigidbody& block = Ball("block", {0, 0, 0}, 0.5f);
    block.SetEnabled(false);
    EXPECT_EQ(World().bodyCount(), 0);
    // Only the body leaves the world. Its collider stays and changes to a static one, so the two
    // counts swap.
    EXPECT_EQ(World().colliderCount(), 1);
    Rigidbody& ball = Ball("ball", {0, 2, 0}, 0.25f);
    Steps(100);
    // The two radii add up, 0.5 + 0.25 = 0.75, and the ball comes down exactly on top, so it does
    // not roll off.
    EXPECT_NEAR(ball.position().y, 0.75f, 0.05f);  // resting on the static sphere
    EXPECT_EQ(block.transform().position(), glm::vec3(0));
    block.SetEnabled(true);
    EXPECT_EQ(World().bodyCount(), 2);
    EXPECT_EQ(World().colliderCount(), 0);
}

TEST_F(PhysicsTest, DeactivatedBallLeavesTheWorldAndComesBackWhereItsTransformIs) {
    Rigidbody& ball = Ball("ball", {0, 5, 0});
    ball.gameObject().SetActive(false);
    EXPECT_EQ(World().bodyCount(), 0);
    // Deactivating the object takes the collider away too, unlike disabling only the body.
    EXPECT_EQ(World().colliderCount(), 0);
    Steps(10);
    ball.transform().SetPosition({3, 7, 0});
    ball.gameObject().SetActive(true);
    // The pose comes from the transform as soon as the object is active again, although it was
    // moved while the body was out of the world.
    EXPECT_EQ(ball.position(), glm::vec3(3, 7, 0));
    Steps(1);
    EXPECT_LT(ball.position().y, 7.0f);
}

} // namespace
