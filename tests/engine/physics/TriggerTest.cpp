#include "PhysicsFixture.h"

namespace {

using engine::Rigidbody;

// A ball at constant speed through a trigger: one enter, a stay in every later step inside,
// one exit; the trigger's object and the ball's object both hear each, naming the other.
TEST_F(PhysicsTest, TriggerEnterStayExitReachComponentsOfBothObjects) {
    World().SetGravity({0, 0, 0});
    engine::GameObject& gate = Trigger("gate", {5, 0, 0}, {1, 2, 2});
    auto& gateCounter = gate.AddComponent<TriggerCounter>();
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    auto& ballCounter = ball.gameObject().AddComponent<TriggerCounter>();
    ball.SetVelocity({5, 0, 0});  // 0.1 per step

    int stepsInside = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        if (ballCounter.enters + ballCounter.stays > stepsInside) ++stepsInside;
    }
    EXPECT_EQ(gateCounter.enters, 1);
    EXPECT_EQ(gateCounter.exits, 1);
    EXPECT_EQ(ballCounter.enters, 1);
    EXPECT_EQ(ballCounter.exits, 1);
    EXPECT_EQ(gateCounter.stays, ballCounter.stays);
    // Overlapping from x = 4.25 to 5.75: 1.5 units at 0.1 a step.
    EXPECT_NEAR(ballCounter.stays, 14, 1);
    EXPECT_EQ(gateCounter.last, ball.gameObject().GetComponent<engine::SphereCollider>());
    EXPECT_EQ(ballCounter.last, gate.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(ballCounter.last->tag(), "Untagged");
    EXPECT_EQ(gateCounter.last->attachedRigidbody(), &ball);
    // A trigger pushes nothing.
    EXPECT_FLOAT_EQ(ball.velocity().x, 5.0f);
}

// A box meets a trigger box through the full narrow phase, which leaves a contact manifold: the
// solver must still leave it alone, whatever way the world groups its contacts.
TEST_F(PhysicsTest, ABoxPassesThroughATriggerUnpushedAndIsReported) {
    World().SetGravity({0, 0, 0});
    engine::GameObject& gate = Trigger("gate", {5, 0, 0}, {1, 2, 2});
    auto& gateCounter = gate.AddComponent<TriggerCounter>();
    engine::GameObject& crate = scene->CreateObject("crate");
    auto& body = crate.AddComponent<Rigidbody>();
    crate.AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
    body.SetVelocity({5, 0, 0});
    Steps(100);
    EXPECT_EQ(gateCounter.enters, 1);
    EXPECT_EQ(gateCounter.exits, 1);
    EXPECT_FLOAT_EQ(body.velocity().x, 5.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, TriggerReportsSleepingAndKinematicBodiesInsideEveryStep) {
    StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    engine::GameObject& zone = Trigger("zone", {0, 0.5f, 0}, {4, 1, 4});
    auto& counter = zone.AddComponent<TriggerCounter>();
    Rigidbody& sleeper = Ball("sleeper", {-1, 0.25f, 0});
    Rigidbody& kinematic = Ball("kinematic", {1, 0.25f, 0});
    kinematic.SetIsKinematic(true);
    Steps(200);
    ASSERT_TRUE(sleeper.IsSleeping());
    EXPECT_EQ(counter.enters, 2);
    EXPECT_EQ(counter.stays, 2 * 199);
    EXPECT_EQ(counter.exits, 0);
}

TEST_F(PhysicsTest, KinematicSwitchInsideATriggerIsNoExitAndReenter) {
    World().SetGravity({0, 0, 0});
    engine::GameObject& zone = Trigger("zone", {0, 0, 0}, {4, 4, 4});
    auto& counter = zone.AddComponent<TriggerCounter>();
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    Steps(3);
    ball.SetIsKinematic(true);
    Steps(3);
    ball.SetIsKinematic(false);
    Steps(3);
    EXPECT_EQ(counter.enters, 1);
    EXPECT_EQ(counter.exits, 0);
    EXPECT_EQ(counter.stays, 8);
}

// Moved itself, or carried by its parent as checkpoints move with their layout, after standing
// still for some steps (the physics sync skips colliders whose transform stood still).
TEST_F(PhysicsTest, TriggerMovedByCodeFindsTheBallsAtItsNewPlace) {
    World().SetGravity({0, 0, 0});
    for (bool throughParent : {false, true}) {
        SCOPED_TRACE(throughParent ? "moved through its parent" : "moved itself");
        float z = throughParent ? 50.0f : 0.0f;  // each case far from the other's objects
        engine::GameObject& holder = scene->CreateObject("holder");
        engine::GameObject& zone = Trigger("zone", {10, 0, z}, {2, 2, 2});
        zone.transform().SetParent(&holder.transform(), true);
        auto& counter = zone.AddComponent<TriggerCounter>();
        Ball("ball", {0, 0, z});
        Steps(2);
        EXPECT_EQ(counter.enters, 0);
        if (throughParent) holder.transform().SetPosition({-10, 0, 0});
        else zone.transform().SetPosition({0, 0, z});
        Steps(2);
        EXPECT_EQ(counter.enters, 1);
        EXPECT_EQ(counter.stays, 1);
    }
}

// Hides the other object from inside its own notification, as a ball that disappears does.
class Deactivator : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        ++calls;
        other.gameObject().SetActive(false);
    }
    void OnTriggerStay(engine::Collider&) override { ++calls; }
    int calls = 0;
};

class Destroyer : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override { engine::Destroy(other.gameObject()); }
};

TEST_F(PhysicsTest, DeactivatingABodyFromATriggerHandlerIsSafe) {
    World().SetGravity({0, 0, 0});
    engine::GameObject& zone = Trigger("zone", {0, 0, 0}, {4, 4, 4});
    auto& hider = zone.AddComponent<Deactivator>();
    Rigidbody& a = Ball("a", {0, 0, 0});
    Rigidbody& b = Ball("b", {1, 0, 0});
    auto& ca = a.gameObject().AddComponent<TriggerCounter>();
    auto& cb = b.gameObject().AddComponent<TriggerCounter>();
    Steps(5);
    EXPECT_EQ(hider.calls, 2);  // one enter each, then they are gone
    EXPECT_EQ(ca.enters + cb.enters, 0);  // hidden before their own notification
    EXPECT_EQ(World().bodyCount(), 0);
    a.gameObject().SetActive(true);
    EXPECT_EQ(World().bodyCount(), 1);
    Steps(1);
    EXPECT_EQ(hider.calls, 3);
}

TEST_F(PhysicsTest, DestroyingBodiesFromHandlersAndAfterTheStepIsSafe) {
    World().SetGravity({0, 0, 0});
    engine::GameObject& zone = Trigger("zone", {0, 0, 0}, {4, 4, 4});
    zone.AddComponent<Destroyer>();
    zone.AddComponent<TriggerCounter>();
    for (int i = 0; i < 5; ++i) Ball("ball" + std::to_string(i), {-1.5f + 0.6f * static_cast<float>(i), 0, 0});
    Rigidbody& outside = Ball("outside", {10, 0, 0});
    Steps(1);
    EXPECT_EQ(World().bodyCount(), 6);  // destroyed at the frame's end, still in the world
    Steps(1);                           // the doomed are still reported
    scene->FlushDestroys();
    EXPECT_EQ(World().bodyCount(), 1);
    Steps(2);
    // A fallen ball taken away after a step.
    engine::Destroy(outside.gameObject());
    scene->FlushDestroys();
    EXPECT_EQ(World().bodyCount(), 0);
    Steps(2);
}

TEST_F(PhysicsTest, TriggerOnAnotherLayerThatDoesNotCollideReportsNothing) {
    World().SetGravity({0, 0, 0});
    engine::GameObject& zone = Trigger("zone", {0, 0, 0}, {4, 4, 4});
    zone.SetLayer(3);
    auto& counter = zone.AddComponent<TriggerCounter>();
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    ball.gameObject().SetLayer(7);
    World().SetLayerCollision(3, 7, false);
    Steps(3);
    EXPECT_EQ(counter.enters, 0);
    World().SetLayerCollision(3, 7, true);
    Steps(1);
    EXPECT_EQ(counter.enters, 1);
}

} // namespace
