/*
 * Checks the debug manager's command menu, its constantly shown text and its triangle-count
 * labels. Commands are registered on a shared instance and run by key or by index, but only in the
 * developer configuration, which each test has to switch on itself. Frame stands in for the main
 * loop: it feeds a key, updates the scene and resumes routines, which the triangle display depends
 * on. The layout and label rules are tested directly, without frames.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/geometry/MeshBuilders.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/input/Input.h"
#include "framework/debug/DebugMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tansy::DebugMgr;

class DebugMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        // Brings back the configuration in which debugging is off and the frame rate is -1, so a
        // test that switches developer mode on does not affect the next one.
        engine::Application::Reset();
        engine::Input::Reset();
        engine::Time::Reset();
        scene = std::make_unique<engine::Scene>();
    }
    void TearDown() override {
        // The source is static and outlives a test, while the camera its function refers to
        // belongs to the scene. It is cleared before the scene is destroyed.
        DebugMgr::SetCameraSource(nullptr);
        scene.reset();
        engine::Input::Reset();
        engine::Application::Reset();
    }
    DebugMgr& Debug() { return *DebugMgr::Instance(); }
    // One frame with `key` pressed in it.
    void PressKey(const std::string& key) {
        // The release gets a frame of its own, so pressing the same key again counts as a new
        // press.
        Frame(key, true);
        Frame(key, false);
    }
    // The key event has to come before the update that reacts to it, and EndFrame after both the
    // scene and the routines have run. With false and an unbound key this is simply an empty
    // frame.
    void Frame(const std::string& key, bool down) {
        engine::Time::BeginFrame(1.0 / 60);
        engine::Input::KeyEvent(key, down);
        scene->StartAndUpdate();
        engine::RoutineScheduler::Instance().ResumeFrame();
        engine::Input::EndFrame();
    }
    // Registers two commands on "c" and one without a key; returns what ran, in order.
    std::vector<std::string>& RegisterSample() {
        // The manager's own entry has index 0, so these three become 1, 2 and 3. The tests run
        // commands by those numbers, so the order here matters. The commands write to the
        // fixture's list and must not run after it is gone.
        Debug().AddDebugMenu("merge", "c", [this] { ran.push_back("merge"); });
        Debug().AddDebugMenu("special", "c", [this] { ran.push_back("special"); });
        Debug().AddDebugMenu("clear", [this] { ran.push_back("clear"); });
        Debug().DebugForever([] { return std::string("a,"); });
        Debug().DebugForever([] { return std::string("b,"); });
        return ran;
    }

    std::unique_ptr<engine::Scene> scene;
    std::vector<std::string> ran;
};

TEST_F(DebugMgrTest, TheShippedConfigurationRegistersTheMenuButRunsNothing) {
    RegisterSample();
    ASSERT_EQ(Debug().Menus().size(), 4u);
    EXPECT_EQ(Debug().Menus()[0].name, "60FPS");  // the manager's own, first
    EXPECT_FALSE(Debug().Menus()[0].key.has_value());
    EXPECT_FALSE(DebugMgr::IsDebug());
    PressKey("c");
    // Running by index is blocked just like the key, including entry 0, which would otherwise
    // change the frame rate checked below.
    for (std::size_t i = 0; i < Debug().Menus().size(); ++i) Debug().RunMenu(i);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(engine::Application::targetFrameRate(), -1);
    // Menus are kept even when debugging is off, but the text callbacks are not registered at all.
    EXPECT_EQ(Debug().ForeverCount(), 0u);
    EXPECT_EQ(Debug().ForeverText(), "");
}

TEST_F(DebugMgrTest, InTheDeveloperConfigurationAKeyRunsEveryCommandBoundToIt) {
    // Has to come before RegisterSample, because DebugForever ignores callbacks while debugging is
    // off.
    engine::Application::SetDeveloperConfig(true);
    RegisterSample();
    PressKey("c");
    EXPECT_EQ(ran, (std::vector<std::string>{"merge", "special"}));
    PressKey("x");
    Debug().RunMenu(3);
    Debug().RunMenu(99);  // out of range: nothing
    // Runs the manager's own entry, which sets the target frame rate to 60 and adds nothing to
    // ran.
    Debug().RunMenu(0);
    EXPECT_EQ(ran, (std::vector<std::string>{"merge", "special", "clear"}));
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(Debug().ForeverText(), "a,b,");

    // The same command registered twice is kept twice.
    Debug().AddDebugMenu("merge", "c", [this] { ran.push_back("merge"); });
    ran.clear();
    PressKey("c");
    // Commands on one key run in the order they were registered, so the repeated one comes last.
    EXPECT_EQ(ran, (std::vector<std::string>{"merge", "special", "merge"}));
}

TEST_F(DebugMgrTest, ButtonsFillColumnsOfSeventyPixelRowsFromFortyPixelsIn) {
    struct Case {
        std::size_t index;
        int screenHeight;
        float x, y;
    };
    // A column holds as many whole 70 pixel rows as the screen height allows. At 960 that is 13,
    // so index 12 ends the first column at y 840 and index 13 starts the next at x 240. At 1920 it
    // is 27, so index 14 is still in the first. A height of 50 holds no whole row, yet each column
    // gets one, which puts index 3 at 40 + 3 * 200 = 640.
    const Case cases[] = {{0, 960, 40, 0}, {1, 960, 40, 70}, {12, 960, 40, 840}, {13, 960, 240, 0},
                          {14, 1920, 40, 980}, {3, 50, 640, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const DebugMgr::Rect rect = DebugMgr::ButtonRect(c.index, c.screenHeight);
        EXPECT_EQ(rect.x, c.x);
        EXPECT_EQ(rect.y, c.y);
        EXPECT_EQ(rect.w, 200);
        EXPECT_EQ(rect.h, 70);
    }
}

TEST_F(DebugMgrTest, TriangleLabelsGrowWithTheCountAndTurnRedFromTwoThousand) {
    DebugMgr& debug = Debug();
    // The arguments are the triangle and vertex counts. 1999 is shown as 2K, so thousands are not
    // simply cut off, and the font grows by one unit per thousand triangles above 30. White lasts
    // up to 1999 and red begins at exactly 2000.
    DebugMgr::TriangleLabel small = debug.LabelFor(1999, 3000);
    EXPECT_EQ(small.text, "2K");
    EXPECT_FLOAT_EQ(small.fontSize, 30 + 1.999f);
    EXPECT_EQ(small.color, glm::vec4(1, 1, 1, 1));
    DebugMgr::TriangleLabel big = debug.LabelFor(2000, 3000);
    EXPECT_EQ(big.color, glm::vec4(1, 0, 0, 1));
    // Switches the text to the second count, so 3000 vertices read 3K.
    debug._IsShowVertex = true;
    EXPECT_EQ(debug.LabelFor(2000, 3000).text, "3K");
}

TEST_F(DebugMgrTest, TheTriangleDisplayLabelsEveryMeshOnlyForDevelopers) {
    engine::Mesh box(engine::BuildBox({1, 1, 1}));
    engine::GameObject& boxObject = scene->CreateObject("Box");
    boxObject.AddComponent<engine::MeshRenderer>(&box);
    // A renderer without a mesh is still counted among the two filters in the log, but it gets a
    // warning instead of a label.
    scene->CreateObject("Empty").AddComponent<engine::MeshRenderer>(nullptr);
    engine::LogCapture capture;

    Debug().StartShowTriangles();
    EXPECT_FALSE(Debug().IsShowTriangleNum());
    EXPECT_TRUE(Debug().TriangleLabels().empty());

    engine::Application::SetDeveloperConfig(true);
    Debug().StartShowTriangles();
    EXPECT_TRUE(Debug().IsShowTriangleNum());
    Frame("x", false);  // the first pass, whether the routine starts at once or next frame
    ASSERT_EQ(Debug().TriangleLabels().size(), 1u);
    // The labels are keyed by the object's instance id. This reference is valid only until
    // StopShowTriangles empties the collection.
    const DebugMgr::MeshLabel& label = Debug().TriangleLabels().at(boxObject.InstanceId());
    // A count as small as the box's is written out in full, without the K.
    EXPECT_EQ(label.label.text, std::to_string(box.triangleCount()));
    EXPECT_EQ(capture.Count("ShowTriangles meshFilters:2"), 1u);
    EXPECT_EQ(capture.Count("ShowTriangles skinnedMeshRenderers:0"), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "ShowTriangles no mesh:Empty"), 1u);

    Debug().StopShowTriangles();
    EXPECT_FALSE(Debug().IsShowTriangleNum());
    EXPECT_TRUE(Debug().TriangleLabels().empty());
}

TEST_F(DebugMgrTest, TriangleLabelsStandOnTheirMeshesAndFaceTheCameraAsItTurns) {
    engine::Mesh box(engine::BuildBox({1, 1, 1}));
    engine::GameObject& boxObject = scene->CreateObject("Box");
    boxObject.AddComponent<engine::MeshRenderer>(&box);
    boxObject.transform().SetPosition({3, -2, 7});
    boxObject.transform().SetEulerAngles({0, 70, 0});  // the mesh's own turn is not the label's
    engine::GameObject& cameraObject = scene->CreateObject("Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    DebugMgr::SetCameraSource([&camera] { return &camera; });
    engine::Application::SetDeveloperConfig(true);

    // Looking down at the track from the side, then after the player has turned the camera.
    for (const glm::vec3 euler : {glm::vec3(35, -20, 0), glm::vec3(60, 140, 15)}) {
        cameraObject.transform().SetEulerAngles(euler);
        // Makes one pass directly, so no frame or running routine is needed. The second round
        // shows that a later pass updates the rotation of an existing label.
        Debug().ShowTriangles();
        const DebugMgr::MeshLabel& label = Debug().TriangleLabels().at(boxObject.InstanceId());
        // Turning the forward and up axes by the label's rotation and comparing both with the
        // camera's fixes the whole orientation. Forward alone would miss the roll of 15 degrees in
        // the second case.
        const glm::vec3 forward = label.rotation * glm::vec3(0, 0, 1);
        const glm::vec3 up = label.rotation * glm::vec3(0, 1, 0);
        const engine::Transform& view = cameraObject.transform();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(label.position[axis], boxObject.transform().position()[axis], 1e-5f);
            EXPECT_NEAR(forward[axis], view.forward()[axis], 1e-4f) << "camera turned to " << euler.y;
            EXPECT_NEAR(up[axis], view.up()[axis], 1e-4f) << "camera turned to " << euler.y;
        }
    }
}

} // namespace
