/*
 * Checks the scene's object model: the order of lifecycle hooks, how active state passes down the
 * tree, deferred destruction, searches and kept transforms. Most tests attach Recorder components,
 * which append "<tag>.<hook>" to a shared list, then run frames and compare the list with the
 * exact sequence expected. Frame stands in for the engine's loop with three phases: start and
 * update, late update, then the pending destroys. The list is reached through a global pointer
 * that SetUp aims at the fixture's own vector, so it has to be set before a component logs.
 */
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::GameObject;
using engine::Scene;

// Points at the running test's `calls`. Components defined inside the tests write through it too,
// as they have no access to the fixture.
std::vector<std::string>* gCalls = nullptr;

// Records every lifecycle call as "<tag>.<hook>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : mTag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }

private:
    void Note(const char* hook) { gCalls->push_back(mTag + "." + hook); }
    std::string mTag;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is shared by the whole process, so it is set back before each test.
        engine::Time::Reset();
        gCalls = &calls;
    }
    // The order matters: destroys come last, so an object destroyed during a frame lasts until
    // that frame's hooks have run.
    void Frame() {
        scene.StartAndUpdate();
        scene.LateUpdate();
        scene.FlushDestroys();
    }
    // Declared before `scene` and so destroyed after it: a hook that runs while the scene is torn
    // down still has a list to write to.
    std::vector<std::string> calls;
    Scene scene;
};

TEST_F(SceneTest, LifecycleRunsInFrameOrder) {
    GameObject& go = scene.CreateObject("a");
    go.AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first one.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    Frame();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject& go = scene.CreateObject("a");
    go.SetActive(false);
    // Added while the object is off, so even Awake is held back. It runs inside the later
    // SetActive(true), without waiting for a frame.
    go.AddComponent<Recorder>("a");
    Frame();
    EXPECT_TRUE(calls.empty());
    go.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(SceneTest, DeactivatingAParentDisablesChildren) {
    GameObject& parent = scene.CreateObject("p");
    GameObject& child = scene.CreateObject("c");
    child.transform().SetParent(&parent.transform());
    child.AddComponent<Recorder>("c");
    // Drops the Awake and OnEnable that came with adding the component, leaving just what the
    // parent's change causes.
    calls.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    Frame();
    EXPECT_EQ(calls.size(), 1u);  // no Update while inactive
}

// The active state each object reports follows every change of a flag or a parent up the
// chain, for the object moved and everything below it, and the frame reaches exactly those.
TEST_F(SceneTest, ActiveInHierarchyFollowsFlagsAndParents) {
    GameObject& g = scene.CreateObject("g");
    GameObject& p = scene.CreateObject("p");
    GameObject& c = scene.CreateObject("c");
    GameObject& leaf = scene.CreateObject("leaf");
    // Builds the chain g > p > c > leaf, four levels deep, so that a change at the top has to
    // travel through objects whose own flags stay as they were.
    p.transform().SetParent(&g.transform());
    c.transform().SetParent(&p.transform());
    leaf.transform().SetParent(&c.transform());
    Component& leafComponent = leaf.AddComponent<Recorder>("leaf");
    struct Step {
        const char* what;
        std::function<void()> change;
        // The active state expected of each object after the step. The steps build on one another,
        // so moving or removing one changes what the later ones should expect.
        bool g, p, c, leaf;
    };
    // An object is active when its own flag and those of all its ancestors are on. After the
    // second step p is still off, but c hangs from g, so c and leaf are active again. After the
    // sixth, c's flag is on but p and g are off, so it stays inactive until both have been
    // switched back on.
    const Step steps[] = {
        {"parent off", [&] { p.SetActive(false); }, true, false, false, false},
        {"child out from under an inactive parent", [&] { c.transform().SetParent(&g.transform()); }, true, false, true, true},
        {"root off", [&] { g.SetActive(false); }, false, false, false, false},
        {"child to the root", [&] { c.transform().SetParent(nullptr); }, false, false, true, true},
        {"child's own flag off", [&] { c.SetActive(false); }, false, false, false, false},
        {"back under the parent, own flag on", [&] { c.transform().SetParent(&p.transform()); c.SetActive(true); }, false, false, false, false},
        {"parent on under an inactive root", [&] { p.SetActive(true); }, false, false, false, false},
        {"root on", [&] { g.SetActive(true); }, true, true, true, true},
    };
    for (const Step& step : steps) {
        step.change();
        // Cleared after the change and before the frame, so that the Update looked for below can
        // only come from this frame.
        calls.clear();
        Frame();
        SCOPED_TRACE(step.what);
        EXPECT_EQ(g.activeInHierarchy(), step.g);
        EXPECT_EQ(p.activeInHierarchy(), step.p);
        EXPECT_EQ(c.activeInHierarchy(), step.c);
        EXPECT_EQ(leaf.activeInHierarchy(), step.leaf);
        EXPECT_EQ(leafComponent.isActiveAndEnabled(), step.leaf);
        bool updated = std::find(calls.begin(), calls.end(), "leaf.Update") != calls.end();
        // Holds both ways: an active leaf must be updated and an inactive one must not.
        EXPECT_EQ(updated, step.leaf);
    }
}

// A handler that runs because its object went inactive already sees the objects below as
// inactive, and one run by an activation sees them active.
TEST_F(SceneTest, ActivationHandlersSeeTheNewStateBelow) {
    GameObject& parent = scene.CreateObject("p");
    GameObject& child = scene.CreateObject("c");
    child.transform().SetParent(&parent.transform());
    struct Watcher : Component {
        // Sits on the parent and notes the child's state from inside the parent's own handlers.
        // This shows whether the state below was brought up to date before the handlers ran.
        explicit Watcher(GameObject& watched) : target(watched) {}
        void OnEnable() override { seen.push_back(target.activeInHierarchy()); }
        void OnDisable() override { seen.push_back(target.activeInHierarchy()); }
        GameObject& target;
        std::vector<bool> seen;
    };
    auto& watcher = parent.AddComponent<Watcher>(child);
    parent.SetActive(false);
    parent.SetActive(true);
    // The first entry comes from AddComponent, which enables the watcher at once. The other two
    // come from switching the parent off and on.
    EXPECT_EQ(watcher.seen, (std::vector<bool>{true, false, true}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheFrameEnd) {
    GameObject& go = scene.CreateObject("a");
    auto& rec = go.AddComponent<Recorder>("a");
    // A handle tests false once its component is gone, so it can be asked after the destroy, when
    // `rec` may no longer be used.
    engine::Handle<Recorder> handle(&rec);
    calls.clear();
    engine::Destroy(go);
    EXPECT_TRUE(handle);  // still there for the rest of the frame
    // Destroy hides the object from searches at once, although the object itself lasts until
    // FlushDestroys.
    EXPECT_EQ(scene.Find("a"), nullptr);
    scene.FlushDestroys();
    EXPECT_FALSE(handle);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, DestroyingAParentDestroysItsChildren) {
    GameObject& parent = scene.CreateObject("p");
    GameObject& child = scene.CreateObject("c");
    child.transform().SetParent(&parent.transform());
    child.AddComponent<Recorder>("c");
    // Destroy is called for the parent alone, so a count of zero shows that the child went with
    // it.
    engine::Destroy(parent);
    scene.FlushDestroys();
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(calls.back(), "c.OnDestroy");
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void Update() override {
            if (!spawned) {
                // The flag limits it to one new component, however many updates follow.
                spawned = true;
                gameObject().AddComponent<Recorder>("late");
            }
        }
        bool spawned = false;
    };
    scene.CreateObject("s").AddComponent<Spawner>();
    // The component is added in the middle of the update walk. It wakes at once, but the walk
    // under way must neither start nor update it.
    scene.StartAndUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    calls.clear();
    scene.StartAndUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Start", "late.Update"}));
}

// The frame walks only components whose class may have each hook; a class that leaves a hook
// out drops from that walk after its first call. Every kind of class must still be reached in
// creation order: hooks inherited from a base class, objects switched on late, components added
// between frames, and none after it is destroyed.
TEST_F(SceneTest, EachHookReachesItsComponentsInCreationOrder) {
    // Logs the object's name and not a fixed tag, so that "u" and "added" can share this class and
    // still be told apart.
    struct UpdateOnly : Component {
        void Update() override { gCalls->push_back(name() + ".Update"); }
    };
    struct LateOnly : Component {
        void LateUpdate() override { gCalls->push_back("l.LateUpdate"); }
    };
    // Declares no hooks of its own. All of them come from Recorder, so a check that looked only at
    // the class itself would miss them.
    struct Inherits : Recorder {
        Inherits() : Recorder("i") {}
    };
    struct Overlay : Component {
        void OnGUI() override { gCalls->push_back("g.OnGUI"); }
    };
    // Has none of the hooks and must leave no trace in the list.
    scene.CreateObject("plain").AddComponent<Component>();
    GameObject& u = scene.CreateObject("u");
    u.AddComponent<UpdateOnly>();
    // Created second among the objects that log but switched off until later. When it comes on it
    // must take its place between "u" and "i", not at the end.
    GameObject& late = scene.CreateObject("late");
    late.SetActive(false);
    late.AddComponent<Recorder>("late");
    scene.CreateObject("l").AddComponent<LateOnly>();
    scene.CreateObject("i").AddComponent<Inherits>();
    scene.CreateObject("g").AddComponent<Overlay>();
    scene.SendGUI();  // the overlay reaches components that have not started
    EXPECT_EQ(calls, (std::vector<std::string>{"i.Awake", "i.OnEnable", "g.OnGUI"}));
    // The first calls show which classes lack a hook, so after three frames the walks have settled
    // and the fourth is a steady one.
    for (int i = 0; i < 3; ++i) Frame();
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"u.Update", "i.Update", "l.LateUpdate", "i.LateUpdate"}));

    late.SetActive(true);
    // A second object of a class the walks already know, created last and so updated last.
    scene.CreateObject("added").AddComponent<UpdateOnly>();
    calls.clear();
    Frame();
    // "late.Start" comes before all the updates, though "u" was created before it: starting is a
    // pass of its own ahead of them.
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Start", "u.Update", "late.Update", "i.Update", "added.Update",
                                               "late.LateUpdate", "l.LateUpdate", "i.LateUpdate"}));
    engine::Destroy(u);
    late.SetActive(false);
    // This frame carries out the destroy, and its calls are dropped so that the next one shows the
    // settled order.
    Frame();
    calls.clear();
    Frame();
    scene.SendGUI();
    EXPECT_EQ(calls, (std::vector<std::string>{"i.Update", "added.Update", "l.LateUpdate", "i.LateUpdate", "g.OnGUI"}));
}

// Start runs in the first frame a component is reached, however it is switched on, and only
// then; steady frames with nothing switched on skip the search for components to start.
TEST_F(SceneTest, StartWaitsForTheFrameAComponentIsFirstReached) {
    struct Way {
        const char* what;
        // `hold` keeps the component from being reached and `release` lets it through. Each way
        // uses just the arguments it needs.
        std::function<void(GameObject& object, Recorder& component, GameObject& offParent)> hold, release;
    };
    // Three different ways for a component to become active: its own enabled flag, its object's
    // flag and its place in the tree. Each has to make the scene look for components to start
    // again.
    const std::vector<Way> ways = {
        {"component enabled", [](GameObject&, Recorder& c, GameObject&) { c.SetEnabled(false); },
         [](GameObject&, Recorder& c, GameObject&) { c.SetEnabled(true); }},
        {"object activated", [](GameObject& o, Recorder&, GameObject&) { o.SetActive(false); },
         [](GameObject& o, Recorder&, GameObject&) { o.SetActive(true); }},
        {"moved out of an inactive parent",
         [](GameObject& o, Recorder&, GameObject& off) { o.transform().SetParent(&off.transform()); },
         [](GameObject& o, Recorder&, GameObject&) { o.transform().SetParent(nullptr); }},
    };
    for (const Way& way : ways) {
        GameObject& offParent = scene.CreateObject("off");
        offParent.SetActive(false);
        GameObject& object = scene.CreateObject("o");
        // The object is active here, so Awake and OnEnable have already run when `hold` is applied
        // and just Start is left waiting.
        auto& component = object.AddComponent<Recorder>("o");
        way.hold(object, component, offParent);
        // Several frames pass with the component held, so that the scene reaches the steady state
        // in which it skips the search. The release then has to end that state.
        for (int i = 0; i < 3; ++i) Frame();
        calls.clear();
        way.release(object, component, offParent);
        Frame();
        // Counts the one entry instead of comparing the list, because the ways that enable the
        // component also log OnEnable.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "o.Start"), 1) << way.what;
        // Ending in LateUpdate shows that the component got a whole frame in the same one that
        // started it.
        EXPECT_EQ(calls.back(), "o.LateUpdate") << way.what;
        calls.clear();
        Frame();
        EXPECT_EQ(calls, (std::vector<std::string>{"o.Update", "o.LateUpdate"})) << way.what;
        engine::Destroy(object);
        engine::Destroy(offParent);
        // Carries out the two destroys, so that the next way begins without these objects.
        Frame();
    }
}

TEST_F(SceneTest, FindsByTypeNameAndPath) {
    GameObject& win = scene.CreateObject("Win_MainWindow");
    GameObject& runner = scene.CreateObject("mFreeRunner");
    GameObject& button = scene.CreateObject("btnMain");
    runner.transform().SetParent(&win.transform());
    button.transform().SetParent(&runner.transform());
    button.AddComponent<Recorder>("b");

    EXPECT_EQ(scene.Find("Win_MainWindow/mFreeRunner/btnMain"), &button);
    // Each part of a path has to be a direct child of the one before, so leaving out "mFreeRunner"
    // finds nothing.
    EXPECT_EQ(scene.Find("Win_MainWindow/btnMain"), nullptr);
    // Transform::Find starts below the transform it is called on, so its own name isn't part of
    // the path.
    EXPECT_EQ(win.transform().Find("mFreeRunner/btnMain"), &button.transform());
    EXPECT_NE(scene.FindObjectOfType<Recorder>(), nullptr);
    // The button's own flag stays on. Its inactive parent is enough to hide it from searches by
    // type and by path.
    runner.SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(scene.Find("Win_MainWindow/mFreeRunner/btnMain"), nullptr);
}

TEST_F(SceneTest, NotificationsReachActiveComponentsOnly) {
    scene.CreateObject("a").AddComponent<Recorder>("a");
    GameObject& off = scene.CreateObject("b");
    off.AddComponent<Recorder>("b");
    off.SetActive(false);
    // Dropped after SetActive(false), as that logs an OnDisable for "b".
    calls.clear();
    scene.SendFocus(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Focus(false)"}));
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPose) {
    GameObject& parent = scene.CreateObject("p");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = scene.CreateObject("c");
    child.transform().SetPosition({12, 4, 0});
    // By default the world pose is kept and new local values are worked out: x is (12 - 10) / 2 =
    // 1 and y is (4 - 0) / 2 = 2.
    child.transform().SetParent(&parent.transform());
    EXPECT_NEAR(child.transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child.transform().localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(child.transform().position().x, 12.0f, 1e-5f);
    // With false the local values are kept instead, so the local x of 1 becomes the world x once
    // there is no parent.
    child.transform().SetParent(nullptr, false);
    EXPECT_NEAR(child.transform().position().x, 1.0f, 1e-5f);
}

// The world values worked out afresh from the local ones, for comparison with the kept ones.
glm::quat FreshRotation(const engine::Transform& t) {
    // The parent's rotation goes on the left, so the local one is applied first. Scale plays no
    // part.
    return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
glm::mat4 FreshMatrix(const engine::Transform& t) {
    // Read from the right: scale, then rotation, then translation, the order the engine's own
    // matrix has to agree with.
    glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1), t.localScale());
    return t.parent() ? FreshMatrix(*t.parent()) * local : local;
}

// World rotation, matrix and inverse are kept between changes: each must follow a change made
// anywhere above after it was last read.
TEST_F(SceneTest, KeptWorldValuesFollowChangesAbove) {
    GameObject& root = scene.CreateObject("root");
    GameObject& mid = scene.CreateObject("mid");
    GameObject& leaf = scene.CreateObject("leaf");
    mid.transform().SetParent(&root.transform());
    leaf.transform().SetParent(&mid.transform());
    // An offset and a turn of its own make the leaf's world values respond to moves, turns and
    // scales above it.
    leaf.transform().SetLocalPosition({1, 2, 3});
    leaf.transform().SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
    const glm::vec3 probe{4, -1, 2};
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    GameObject& other = scene.CreateObject("other");
    other.transform().SetPosition({0, 5, 0});
    // The changes add up, each applied on top of those before it. They touch the levels above the
    // leaf and never the leaf itself, so a kept value can be right only if the change was passed
    // down. The move to another parent keeps the local values, so it shifts the leaf's world pose.
    const std::vector<Change> changes = {
        {"root moves", [&] { root.transform().SetPosition({3, 0, -2}); }},
        {"root turns", [&] { root.transform().SetLocalRotation(glm::angleAxis(1.1f, glm::vec3(0, 1, 0))); }},
        {"mid scales", [&] { mid.transform().SetLocalScale({2, 1, 0.5f}); }},
        {"mid turns by world rotation", [&] { mid.transform().SetRotation(glm::angleAxis(0.7f, glm::vec3(1, 0, 0))); }},
        {"mid moves to another parent", [&] { mid.transform().SetParent(&other.transform(), false); }},
        {"other turns", [&] { other.transform().SetLocalEulerAngles({10, 20, 30}); }},
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Change& change = changes[i];
        // Read some of the kept values (each is kept on its own: the rotation, the matrix with
        // its inverse, or both), then change something above.
        if (i % 3 != 1) (void)leaf.transform().rotation();
        // With i = 0 and 3 just the rotation has been read, with 1 and 4 just the matrix, with 2
        // and 5 both. A flag that wrongly covered both kept values would be caught by one of
        // these.
        if (i % 3 != 0) (void)leaf.transform().InverseTransformPoint(probe);
        change.apply();
        const engine::Transform& t = leaf.transform();
        // q and -q are the same rotation, so the dot product may be near 1 or -1 and its absolute
        // value is compared.
        EXPECT_NEAR(std::abs(glm::dot(t.rotation(), FreshRotation(t))), 1.0f, 1e-5f) << change.what;
        const glm::mat4 fresh = FreshMatrix(t);
        glm::vec3 local = glm::vec3(glm::inverse(fresh) * glm::vec4(probe, 1));
        // The inverse is kept along with the matrix, so it is compared through a point it maps
        // into the leaf's space.
        EXPECT_NEAR(glm::distance(t.InverseTransformPoint(probe), local), 0.0f, 1e-4f) << change.what;
        // The fourth column of the matrix holds the translation, which is the world position.
        EXPECT_NEAR(glm::distance(t.position(), glm::vec3(fresh[3])), 0.0f, 1e-4f) << change.what;
    }
}

TEST_F(SceneTest, EulerAnglesRoundTrip) {
    GameObject& go = scene.CreateObject("a");
    // The three angles differ, so swapped axes would show, and they stay clear of 90 degrees,
    // where two axes can line up and the angles read back are no longer unique.
    go.transform().SetLocalEulerAngles({30, 45, 60});
    glm::vec3 e = go.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);
}

} // namespace
