/*
 * Drives a headless Runtime with tap scripts and checks which buttons counted a click, what was
 * logged as an error and the exit code. Run writes the script into a temporary directory, and the
 * Runtime builds its scene through BuildWindow, whose buttons count into the running test's Counts
 * by way of gCounts. SetUp has to set that pointer before a scene is built. The last test steps
 * the Runtime by hand instead and reads what LayoutProbe recorded during Update.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Counts {
    int main = 0;
    int covered = 0;
    int disabled = 0;
};
// BuildWindow is handed over as a plain function and cannot capture anything, so this pointer
// leads it to the counters of the test that is running.
Counts* gCounts = nullptr;

class ErrorCapture : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override {
        // Only errors are kept, so an empty list says nothing about warnings.
        if (level == LogLevel::Error) lines.emplace_back(message);
    }
    std::vector<std::string> lines;
};

GameObject& Child(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return o;
}

Button& MakeButton(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 position, int* clicks) {
    GameObject& o = Child(scene, parent, name, position, {200, 120});
    // The image gives the button a graphic. Without one the canvas would list nothing here for the
    // pointer to hit.
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    // The listener keeps the bare pointer, so the counter must outlive the button.
    b.onClick().AddListener([clicks] { ++*clicks; });
    return b;
}

// Counts the graphics its canvas listed when Update ran.
class LayoutProbe : public Component {
public:
    void Update() override { listedInUpdate = static_cast<int>(gameObject().GetComponent<Canvas>()->drawItems().size()); }
    // Stays at -1 if Update never ran, which sets that case apart from an empty list.
    int listedInUpdate = -1;
};

// A window with a free button, one covered by a panel, and one that is not interactable.
void BuildWindow(Scene& scene) {
    GameObject& root = scene.CreateObject("UIRoot");
    GameObject& canvasObject = scene.CreateObject("NormalCanvas");
    canvasObject.transform().SetParent(&root.transform(), false);
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<LayoutProbe>();
    GameObject& window = Child(scene, canvasObject, "Win_Demo", {0, 0}, {1000, 1000});
    GameObject& row = Child(scene, window, "mRow", {0, 0}, {1000, 200});
    MakeButton(scene, row, "btnMain", {-300, 0}, &gCounts->main);
    MakeButton(scene, row, "btnCovered", {0, 0}, &gCounts->covered);
    MakeButton(scene, row, "btnDisabled", {300, 0}, &gCounts->disabled).SetInteractable(false);
    // Made after the row, so it is a later sibling and drawn on top. It reaches 10 units past
    // btnCovered on each side, to x ±110, and so leaves btnMain (-400..-200) free.
    Child(scene, window, "cover", {0, 0}, {220, 140}).AddComponent<Image>();  // over btnCovered
    // Has no graphic and is inactive: it serves as a control that exists but cannot be tapped.
    Child(scene, window, "hidden", {0, 300}, {100, 100}).SetActive(false);
}

class TapScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        Log::AddSink(&errors);
        gCounts = &counts;
        options.headless = true;
        options.saveDir = dir / "save";
        options.assetsDir = dir.path();
        options.clock = DateTime{2026, 12, 20, 10, 0, 0};
    }
    // The sink is a member of the fixture, so Log has to let go of it before the fixture is
    // destroyed.
    void TearDown() override { Log::RemoveSink(&errors); }
    int Run(const std::string& script) {
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the Runtime opens it.
        std::ofstream(dir / "run.txt") << script;
        options.script = dir / "run.txt";
        Runtime runtime(options);
        runtime.SetSceneBuilder(BuildWindow);
        return runtime.Run();
    }
    TempDir dir;
    RuntimeOptions options;
    Counts counts;
    ErrorCapture errors;
};

TEST_F(TapScriptTest, TapsPressControlsThroughThePointerLikeAFinger) {
    // The frames after each tap let its press and release go through before the next command. The
    // wait of 1 outlasts the hold of 0.5, so btnMain is released before it is tapped by its pixel.
    int code = Run("frames 2\n"
                   "tap Win_Demo/mRow/btnMain\nframes 3\n"
                   "tap Win_Demo/mRow/btnCovered\nframes 3\n"
                   "tap Win_Demo/mRow/btnDisabled\nframes 3\n"
                   "hold Win_Demo/mRow/btnMain 0.5\nwait 1\n"
                   // Screen point of btnMain's centre: canvas (-300, 0) is pixel (120, 480).
                   "tap 120 480\nframes 3\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(counts.main, 3);  // tap, hold released over it, tap at its point
    EXPECT_EQ(counts.covered, 0);
    EXPECT_EQ(counts.disabled, 0);
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(TapScriptTest, AMissingOrInactiveControlIsAnErrorTheRunSurvivesAndExitsThree) {
    int code = Run("frames 1\n"
                   "tap Win_Demo/mRow/btnNothing\nframes 2\n"
                   "hold Win_Demo/hidden 1\nframes 2\n"
                   "tap Win_Demo/mRow/btnMain\nframes 3\n");
    EXPECT_EQ(code, 3);
    EXPECT_EQ(counts.main, 1);  // the line after the errors still ran
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"script line 2: no control Win_Demo/mRow/btnNothing",
                                                      "script line 4: no control Win_Demo/hidden"}));
}

TEST_F(TapScriptTest, CanvasesAreLaidOutBeforeUpdateAndForgottenAtTheEndOfTheFrame) {
    Runtime runtime(options);
    runtime.SetSceneBuilder(BuildWindow);
    std::string error;
    ASSERT_TRUE(runtime.Start(&error)) << error;
    runtime.Step(1.0 / 60);
    runtime.Step(1.0 / 60);
    GameObject* canvasObject = runtime.scene().Find("UIRoot/NormalCanvas");
    ASSERT_NE(canvasObject, nullptr);
    // The window, the row and the hidden child carry no graphic, so they add nothing to the count.
    EXPECT_EQ(canvasObject->GetComponent<LayoutProbe>()->listedInUpdate, 4);  // three buttons and the cover
    // No list of graphics outlives its frame: destroyed objects are freed after it.
    EXPECT_TRUE(canvasObject->GetComponent<Canvas>()->drawItems().empty());
    runtime.Shutdown();
}

} // namespace
