/*
 * Checks which layers collide, what rays hit, whether a run repeats bit for bit, and how a physics
 * world's life is tied to its scene. The layer and ray tests use the fixture's scene and step it
 * before they measure positions or cast rays. The determinism tests build ring scenes through
 * RunRing: one compares the raw bytes, another has a child process leave its Hex digest in a file.
 * The last tests own their scenes because they destroy the scene or the world, or leave the
 * stepping to a Runtime.
 */
#include "PhysicsFixture.h"

#include "engine/platform/Runtime.h"
#include "support/RingTrackScene.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using engine::Rigidbody;

TEST_F(PhysicsTest, CollisionMatrixDecidesWhichLayersCollide) {
    engine::GameObject& floor = StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.SetLayer(9);
    Rigidbody& ghost = Ball("ghost", {-2, 1, 0});
    ghost.gameObject().SetLayer(8);
    Rigidbody& solid = Ball("solid", {2, 1, 0});
    // Set as (8, 9) and queried below as (9, 8): the rule holds for the pair in either order.
    World().IgnoreLayerCollision(8, 9);
    EXPECT_FALSE(World().GetLayerCollision(9, 8));
    EXPECT_TRUE(World().GetLayerCollision(0, 9));
    Steps(60);
    EXPECT_LT(ghost.position().y, -1.0f);
    // The floor's top is at y = -0.5 + 0.5 = 0, so a resting ball's centre sits one radius, 0.25,
    // above it.
    EXPECT_NEAR(solid.position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, ChangingAnObjectsLayerRefiltersItsPairs) {
    engine::GameObject& floor = StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.SetLayer(9);
    World().IgnoreLayerCollision(8, 9);
    Rigidbody& ball = Ball("ball", {0, 0.25f, 0});
    Steps(30);
    EXPECT_NEAR(ball.position().y, 0.25f, 0.02f);
    // By now the ball rests on the floor, so the new layer has to end a contact that already
    // exists, not just keep a new one from forming.
    ball.gameObject().SetLayer(8);
    Steps(30);
    EXPECT_LT(ball.position().y, 0.0f);
}

TEST_F(PhysicsTest, SetCollisionMatrixTakesAWholeTable) {
    std::array<std::uint32_t, engine::kLayerCount> rows;
    rows.fill(engine::kAllLayers);
    // Row 5 still has its bit for layer 4 set, yet both queries below must answer false.
    rows[4] &= ~(1u << 5);  // one side is enough to separate them
    World().SetCollisionMatrix(rows);
    EXPECT_FALSE(World().GetLayerCollision(4, 5));
    EXPECT_FALSE(World().GetLayerCollision(5, 4));
    EXPECT_TRUE(World().GetLayerCollision(4, 4));
}

TEST_F(PhysicsTest, RaycastFindsTheClosestHitOnTheMaskedLayers) {
    World().SetGravity({0, 0, 0});
    engine::GameObject& near = StaticBox("near", {0, 0, 5}, {2, 2, 1});
    near.SetLayer(2);
    engine::GameObject& far = StaticBox("far", {0, 0, 10}, {2, 2, 1});
    Rigidbody& ball = Ball("ball", {0, 0, 15}, 0.5f);
    Trigger("zone", {0, 0, 2}, {2, 2, 1});
    Steps(1);

    engine::RaycastHit hit;
    // The direction has length 2, but the distance must come back in world units: the near box's
    // face is at 5 - 0.5 = 4.5. The zone lies in front of it, from z = 1.5 to 2.5, and is passed
    // over because triggers are not hit by default.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 2}, 100, &hit));
    EXPECT_EQ(hit.collider, near.GetComponent<engine::BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // Clearing bit 2 takes the near box out of the mask, so the ray goes on to the far one.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit, ~(1u << 2)));
    EXPECT_EQ(hit.collider, far.GetComponent<engine::BoxCollider>());

    // The last argument lets triggers be hit, which makes the zone the closest.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit, engine::kAllLayers, true));
    EXPECT_EQ(hit.collider->gameObject().name(), "zone");

    // Cast back from z = 20, the ray meets the ball's surface at 15 + 0.5 = 15.5, hence 4.5 again.
    ASSERT_TRUE(World().Raycast({0, 0, 20}, {0, 0, -1}, 100, &hit));
    EXPECT_EQ(hit.rigidbody(), &ball);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // A reach of 4 ends short of the near box's face at 4.5, and the upward ray has nothing above
    // it.
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}, 4, &hit));
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 1, 0}, 100, &hit));
}

TEST_F(PhysicsTest, RaycastSeesBodiesWhereTheLastStepLeftThem) {
    World().SetGravity({0, 0, 0});
    Rigidbody& ball = Ball("ball", {0, 0, 0}, 0.5f);
    ball.SetVelocity({0, 0, 50});
    Steps(10);  // now at z = 10
    engine::RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 0, 20}, {0, 0, -1}, 100, &hit));
    // The ray comes from the +Z side, so it meets the ball at 10 + 0.5. A pose left over from the
    // start would give 0.5.
    EXPECT_NEAR(hit.point.z, 10.5f, 1e-2f);
}

// Positions of every ball after `steps` steps of a fresh ring scene, as raw bytes.
std::string RunRing(int balls, int steps) {
    // Each call has its own scene and world, so nothing carries over from an earlier run through
    // them.
    engine::Scene scene;
    ringtrack::Options options;
    options.balls = balls;
    ringtrack::RingTrack ring = ringtrack::Build(scene, options);
    engine::PhysicsWorld& world = engine::PhysicsWorld::ForScene(scene);
    for (int i = 0; i < steps; ++i) world.Step(engine::Time::kFixedDeltaTime);
    std::string bytes;
    for (engine::GameObject* ball : ring.balls) {
        glm::vec3 p = ball->transform().position();
        glm::quat q = ball->transform().rotation();
        // Raw float bytes, not printed numbers, so that a difference in the last bit still shows.
        bytes.append(reinterpret_cast<const char*>(&p), sizeof p);
        bytes.append(reinterpret_cast<const char*>(&q), sizeof q);
    }
    return bytes;
}

std::string Hex(const std::string& bytes) {
    // FNV-1a over the bytes: short enough to print, compare and pass between processes.
    std::uint64_t h = 1469598103934665603ull;
    // The unsigned char keeps bytes above 127 from being sign-extended before the xor, and the
    // unsigned product wraps modulo 2^64.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    std::ostringstream out;
    out << std::hex << h;
    return out.str();
}

TEST(PhysicsDeterminism, TwoRunsOfTheSameSceneEndBitForBitTheSame) {
    std::string first = RunRing(50, 500);
    std::string second = RunRing(50, 500);
    // The sizes must match first, since memcmp reads first.size() bytes from both strings.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size()), 0);
}

// Run in a child process by the test below: writes the digest of a ring run to a file.
TEST(PhysicsDeterminism, ChildWritesDigest) {
    const char* out = std::getenv("GYRELL_PHYSICS_DIGEST_FILE");
    // In an ordinary run the variable is unset and the test ends here. The skip returns from the
    // test body, so nothing is written.
    if (!out) GTEST_SKIP() << "only run as the child of SameDigestInAnotherProcess";
    // The temporary stream is flushed and closed at the end of this statement, so the digest is in
    // the file before the child exits.
    std::ofstream(out) << Hex(RunRing(50, 500));
}

TEST(PhysicsDeterminism, SameDigestInAnotherProcess) {
    TempDir dir;
    std::string file = (dir / "digest.txt").string();
    // The path uses this process's own id because the command runs through a shell, where
    // /proc/self would not mean the test binary. The variable is set for that one command only.
    std::string command = "GYRELL_PHYSICS_DIGEST_FILE='" + file +
                          "' /proc/" + std::to_string(getpid()) +
                          "/exe --gtest_filter=PhysicsDeterminism.ChildWritesDigest >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string digest;
    // If the child skipped its test there is no file, the read leaves the digest empty and the
    // comparison fails, even though the exit status was 0.
    std::ifstream(file) >> digest;
    EXPECT_EQ(digest, Hex(RunRing(50, 500)));
}

TEST(PhysicsWorldLifetime, WorldIsCreatedOnFirstUseAndGoesWithItsScene) {
    auto scene = std::make_unique<engine::Scene>();
    // Find only looks and does not create a world. The one found below came from adding the
    // components, as ForScene has not been called yet.
    EXPECT_EQ(engine::PhysicsWorld::Find(*scene), nullptr);
    engine::GameObject& go = scene->CreateObject("ball");
    go.AddComponent<engine::Rigidbody>();
    go.AddComponent<engine::SphereCollider>();
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find(*scene);
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->gameObject().hideAndDontSave());
    EXPECT_EQ(&engine::PhysicsWorld::ForScene(*scene), world);
    EXPECT_EQ(world->bodyCount(), 1);
    world->Step(engine::Time::kFixedDeltaTime);
    engine::Scene* raw = scene.get();
    scene.reset();  // bodies, colliders and world go together, in whatever order
    engine::Scene other;
    EXPECT_EQ(engine::PhysicsWorld::Find(other), nullptr);
    (void)raw;
}

TEST(PhysicsWorldLifetime, DestroyingTheWorldFirstDetachesItsBodies) {
    engine::Scene scene;
    engine::GameObject& go = scene.CreateObject("ball");
    auto& body = go.AddComponent<engine::Rigidbody>();
    go.AddComponent<engine::SphereCollider>();
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find(scene);
    engine::Destroy(world->gameObject());
    // Destroy only marks the object. The flush removes the world while the body lives on, so the
    // body must no longer point to it.
    scene.FlushDestroys();
    EXPECT_FALSE(body.IsInWorld());
    body.SetVelocity({1, 0, 0});  // harmless without a world
    EXPECT_EQ(engine::PhysicsWorld::Find(scene), nullptr);
}

TEST(PhysicsRuntime, TheRuntimeStepsTheScenesWorldInFixedSteps) {
    engine::Log::SetStderrEnabled(false);
    TempDir dir;
    engine::RuntimeOptions options;
    options.headless = true;
    options.saveDir = dir / "save";
    options.assetsDir = dir.path();
    engine::Runtime runtime(options);  // installs the physics step itself
    runtime.SetSceneBuilder([](engine::Scene& scene) {
        engine::GameObject& go = scene.CreateObject("ball");
        go.transform().SetPosition({0, 100, 0});
        go.AddComponent<engine::Rigidbody>();
        go.AddComponent<engine::SphereCollider>();
    });
    std::string error;
    ASSERT_TRUE(runtime.Start(&error)) << error;
    for (int i = 0; i < 10; ++i) runtime.Step(0.05);  // 0.5 s: 25 fixed steps
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find(runtime.scene());
    ASSERT_NE(world, nullptr);
    // Each frame of 0.05 s holds two and a half steps of 0.02 s, so exactly 25 is reached only if
    // the remainder is carried between frames. The test never steps the world itself.
    EXPECT_EQ(world->stepCount(), 25u);
    EXPECT_LT(runtime.scene().Find("ball")->transform().position().y, 99.0f);
    runtime.Shutdown();
}

} // namespace
