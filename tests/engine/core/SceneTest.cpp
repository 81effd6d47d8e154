#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::GameObject;
using engine::Scene;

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
        engine::Time::Reset();
        gCalls = &calls;
    }
    void Frame() {
        scene.StartAndUpdate();
        scene.LateUpdate();
        scene.FlushDestroys();
    }
    std::vector<std::string> calls;
    Scene scene;
};

TEST_F(SceneTest, LifecycleRunsInFrameOrder) {
    GameObject& go = scene.CreateObject("a");
    go.AddComponent<Recorder>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    Frame();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject& go = scene.CreateObject("a");
    go.SetActive(false);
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
    p.transform().SetParent(&g.transform());
    c.transform().SetParent(&p.transform());
    leaf.transform().SetParent(&c.transform());
    Component& leafComponent = leaf.AddComponent<Recorder>("leaf");
    struct Step {
        const char* what;
        std::function<void()> change;
        bool g, p, c, leaf;
    };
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
        calls.clear();
        Frame();
        SCOPED_TRACE(step.what);
        EXPECT_EQ(g.activeInHierarchy(), step.g);
        EXPECT_EQ(p.activeInHierarchy(), step.p);
        EXPECT_EQ(c.activeInHierarchy(), step.c);
        EXPECT_EQ(leaf.activeInHierarchy(), step.leaf);
        EXPECT_EQ(leafComponent.isActiveAndEnabled(), step.leaf);
        bool updated = std::find(calls.begin(), calls.end(), "leaf.Update") != calls.end();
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
        explicit Watcher(GameObject& watched) : target(watched) {}
        void OnEnable() override { seen.push_back(target.activeInHierarchy()); }
        void OnDisable() override { seen.push_back(target.activeInHierarchy()); }
        GameObject& target;
        std::vector<bool> seen;
    };
    auto& watcher = parent.AddComponent<Watcher>(child);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(watcher.seen, (std::vector<bool>{true, false, true}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheFrameEnd) {
    GameObject& go = scene.CreateObject("a");
    auto& rec = go.AddComponent<Recorder>("a");
    engine::Handle<Recorder> handle(&rec);
    calls.clear();
    engine::Destroy(go);
    EXPECT_TRUE(handle);  // still there for the rest of the frame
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
    engine::Destroy(parent);
    scene.FlushDestroys();
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(calls.back(), "c.OnDestroy");
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void Update() override {
            if (!spawned) {
                spawned = true;
                gameObject().AddComponent<Recorder>("late");
            }
        }
        bool spawned = false;
    };
    scene.CreateObject("s").AddComponent<Spawner>();
    scene.StartAndUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    calls.clear();
    scene.StartAndUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Start", "late.Update"}));
}

TEST_F(SceneTest, FindsByTypeNameAndPath) {
    GameObject& win = scene.CreateObject("Win_MainWindow");
    GameObject& runner = scene.CreateObject("mFreeRunner");
    GameObject& button = scene.CreateObject("btnMain");
    runner.transform().SetParent(&win.transform());
    button.transform().SetParent(&runner.transform());
    button.AddComponent<Recorder>("b");

    EXPECT_EQ(scene.Find("Win_MainWindow/mFreeRunner/btnMain"), &button);
    EXPECT_EQ(scene.Find("Win_MainWindow/btnMain"), nullptr);
    EXPECT_EQ(win.transform().Find("mFreeRunner/btnMain"), &button.transform());
    EXPECT_NE(scene.FindObjectOfType<Recorder>(), nullptr);
    runner.SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(scene.Find("Win_MainWindow/mFreeRunner/btnMain"), nullptr);
}

TEST_F(SceneTest, NotificationsReachActiveComponentsOnly) {
    scene.CreateObject("a").AddComponent<Recorder>("a");
    GameObject& off = scene.CreateObject("b");
    off.AddComponent<Recorder>("b");
    off.SetActive(false);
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
    child.transform().SetParent(&parent.transform());
    EXPECT_NEAR(child.transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child.transform().localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(child.transform().position().x, 12.0f, 1e-5f);
    child.transform().SetParent(nullptr, false);
    EXPECT_NEAR(child.transform().position().x, 1.0f, 1e-5f);
}

TEST_F(SceneTest, EulerAnglesRoundTrip) {
    GameObject& go = scene.CreateObject("a");
    go.transform().SetLocalEulerAngles({30, 45, 60});
    glm::vec3 e = go.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);
}

} // namespace
