// Run scripts drive Input through the runtime, as a headless game sees them.

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Runtime.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// What each frame's Update saw.
struct Seen {
    std::int64_t frame;
    bool down, held, up;
    float x;
    bool space, spaceDown;
};
// The runtime creates the probe through the scene builder, so the test reaches it through this
// pointer. It must be set before Run, and it is cleared afterwards because the vector it points to
// is local to the test.
std::vector<Seen>* gSeen = nullptr;

// Samples the input from inside Update, once a frame, so the test sees what game code would see at
// that point.
class InputProbe : public engine::Component {
public:
    void Update() override {
        gSeen->push_back({engine::Time::frameCount(), engine::Input::GetPointerDown(), engine::Input::GetPointer(),
                          engine::Input::GetPointerUp(), engine::Input::pointerPosition().x,
                          engine::Input::GetKey("space"), engine::Input::GetKeyDown("space")});
    }
};

TEST(InputScriptTest, DragAndKeyCommandsReachUpdate) {
    engine::Log::SetStderrEnabled(false);
    // Created before the runtime, so that the warning count at the end covers the whole run.
    engine::LogCapture capture;
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the runtime reads it.
    std::ofstream(dir / "run.txt") << "frames 2\n"
                                      "drag 0 0 40 0 0.04\n"  // four frames of 0.01 s
                                      "frames 6\n"
                                      "key space\n"
                                      "frames 1\n";
    std::vector<Seen> seen;
    gSeen = &seen;
    engine::RuntimeOptions options;
    options.headless = true;
    options.saveDir = dir / "save";
    options.assetsDir = dir.path();
    // The expected frames below depend on this step: 0.04 s of drag is four frames only at 0.01 s
    // each.
    options.dt = 0.01;
    options.script = dir / "run.txt";
    engine::Runtime runtime(options);
    runtime.SetSceneBuilder([](engine::Scene& scene) { scene.CreateObject("probe").AddComponent<InputProbe>(); });
    ASSERT_EQ(runtime.Run(), 0);
    gSeen = nullptr;

    // 2 + 6 + 1 frames: the drag and key commands take none of their own but play during the
    // `frames` command that follows them.
    ASSERT_EQ(seen.size(), 9u);
    // Frames 1–2 wait; the drag presses in frame 3 and releases in frame 7 at its end.
    const struct {
        std::int64_t frame;
        bool down, held, up;
        float x;
    } expected[] = {
        {2, false, false, false, 0}, {3, true, true, false, 0},   {4, false, true, false, 10},
        {5, false, true, false, 20}, {6, false, true, false, 30}, {7, false, false, true, 40},
        {8, false, false, false, 40},
    };
    for (const auto& e : expected) {
        // Frames count from 1, so frame n is entry n − 1. The ASSERT below catches an Update that
        // was skipped or ran twice.
        const Seen& s = seen[static_cast<std::size_t>(e.frame - 1)];
        ASSERT_EQ(s.frame, e.frame);
        EXPECT_EQ(s.down, e.down) << "frame " << e.frame;
        EXPECT_EQ(s.held, e.held) << "frame " << e.frame;
        EXPECT_EQ(s.up, e.up) << "frame " << e.frame;
        EXPECT_NEAR(s.x, e.x, 1e-3f) << "frame " << e.frame;
    }
    // The key is pressed and released in frame 9, the frame after the six of `frames 6`.
    for (const Seen& s : seen) {
        // Comparing with the condition checks both sides: true in frame 9 and false in the other
        // eight.
        EXPECT_EQ(s.spaceDown, s.frame == 9) << "frame " << s.frame;
        EXPECT_EQ(s.space, s.frame == 9) << "frame " << s.frame;
    }
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 0u);
}

} // namespace
