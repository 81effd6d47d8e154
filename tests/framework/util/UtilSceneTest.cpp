/*
 * Checks the Util helpers that work on a scene: random ranges, searches in the hierarchy, changes
 * to whole subtrees and objects made from registered templates. Each test builds a small tree in
 * the fixture's own scene. Random state and templates are global instead, so the tests seed the
 * former and clear the latter themselves.
 */
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "framework/util/Util.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>

namespace {

class UtilSceneTest : public ::testing::Test {
protected:
    // Returns the new object so that calls can be nested: Child(Child(root, "a"), "b") builds
    // root/a/b. Siblings stand in the order of the calls, which the index checks rely on.
    engine::GameObject& Child(engine::GameObject& parent, const char* name) {
        engine::GameObject& c = scene.CreateObject(name);
        c.transform().SetParent(&parent.transform());
        return c;
    }
    engine::Scene scene;
};

TEST_F(UtilSceneTest, RandomRangesIncludeBothEnds) {
    // The fixed seed makes the draws the same on each run, so the test cannot fail by chance.
    engine::Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(Util::RangeWithMax(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    // With both ends included, an exclusive bound of max + 1 would overflow at the largest int.
    constexpr int kTop = std::numeric_limits<int>::max();
    for (int i = 0; i < 100; ++i) EXPECT_GE(Util::RangeWithMax(kTop - 1, kTop), kTop - 1);  // no overflow
    for (int i = 0; i < 100; ++i) {
        glm::vec3 v = Util::RandomLevelSpeed(2, 4);
        // The velocity is level, so its speed is the length of x and z alone. The small slack
        // allows for rounding in that length.
        EXPECT_EQ(v.y, 0);
        EXPECT_LE(glm::length(glm::vec2(v.x, v.z)), 4.0f + 1e-4f);
    }
}

TEST_F(UtilSceneTest, FindRecurseLooksAtDirectChildrenFirst) {
    engine::GameObject& root = scene.CreateObject("root");
    engine::GameObject& a = Child(root, "a");
    engine::GameObject& deep = Child(a, "target");
    // Without a direct child of that name the search goes down into "a". Once there is one it
    // wins, although "a" with its own target comes earlier among the children.
    EXPECT_EQ(Util::FindRecurse(root.transform(), "target"), &deep.transform());
    engine::GameObject& direct = Child(root, "target");
    EXPECT_EQ(Util::FindRecurse(root.transform(), "target"), &direct.transform());
    EXPECT_EQ(Util::FindRecurse(root.transform(), "none"), nullptr);
    // "a" has index 0. Only direct children count, so the deeper target gives -1.
    EXPECT_EQ(Util::ChildIndex(root.transform(), direct.transform()), 1);
    EXPECT_EQ(Util::ChildIndex(root.transform(), deep.transform()), -1);
}

TEST_F(UtilSceneTest, LayersClearChildrenAndMissingComponents) {
    engine::GameObject& root = scene.CreateObject("root");
    Child(Child(root, "a"), "b");
    Util::SetLayerRecursively(root, 5);
    EXPECT_EQ(Util::FindRecurse(root.transform(), "b")->gameObject().layer(), 5);
    auto& first = Util::AddMissingComponent<engine::Component>(root);
    // The second call must find what the first returned and add nothing, hence the same address.
    EXPECT_EQ(&Util::AddMissingComponent<engine::Component>(root), &first);
    EXPECT_EQ(Util::GetChildControl<engine::Component>(root, "a/b"), nullptr);
    Util::ClearChildren(root.transform());
    // The count is read after the flush, which carries out the pending destroys.
    scene.FlushDestroys();
    EXPECT_EQ(root.transform().childCount(), 0);
}

TEST_F(UtilSceneTest, AddGameObjPlacesAtTheOriginOrFails) {
    // The template moves its object to (5, 5, 5), so the test can tell that the helper overrides
    // this placement.
    engine::Resources::RegisterTemplate({"Gyrell/Test/Thing", "Thing", [](engine::GameObject& go) {
                                             go.transform().SetLocalPosition({5, 5, 5});
                                         }});
    engine::GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({1, 2, 3});
    engine::GameObject& made = Util::AddGameObj(parent.transform(), "Gyrell/Test/Thing");
    EXPECT_EQ(made.transform().parent(), &parent.transform());
    // World position zero, not local: under a parent at (1, 2, 3) the object ends up at local (-1,
    // -2, -3).
    EXPECT_NEAR(glm::length(made.transform().position()), 0.0f, 1e-5f);
    try {
        Util::AddGameObj(parent.transform(), "Gyrell/Test/Missing");
        // Reached only if the call did not throw.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "filePath Gyrell/Test/Missing not existed!");
    }
    // The registry outlives the scene, so an entry left here would be visible to later tests.
    engine::Resources::ClearTemplates();
}

TEST_F(UtilSceneTest, AddUIObjKeepsTheTemplatesLocalPlacementOrFails) {
    engine::Resources::RegisterTemplate({"Gyrell/Test/Panel", "Panel", [](engine::GameObject& go) {
                                             go.transform().SetLocalPosition({5, 6, 7});
                                         }});
    engine::GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({1, 2, 3});
    engine::GameObject& made = Util::AddUIObj(parent.transform(), "Gyrell/Test/Panel");
    EXPECT_EQ(made.transform().parent(), &parent.transform());
    EXPECT_NEAR(glm::length(made.transform().localPosition() - glm::vec3(5, 6, 7)), 0.0f, 1e-5f);
    // The local position stays as the template set it, so the world position is the parent's plus
    // that: (1, 2, 3) + (5, 6, 7).
    EXPECT_NEAR(glm::length(made.transform().position() - glm::vec3(6, 8, 10)), 0.0f, 1e-5f);
    try {
        Util::AddUIObj(parent.transform(), "Gyrell/Test/Missing");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "filePath Gyrell/Test/Missing not existed!");
    }
    engine::Resources::ClearTemplates();
}

} // namespace
