/*
 * Sends platform events into the sink and reads the result back through Input's static queries. An
 * event shows in the queries at once, within the same frame, while NextFrame drops the down and up
 * edges, the scroll and the finished touches. The tests are therefore sequences of events, checks
 * and NextFrame calls, and their order matters. Input's state is global, so the fixture resets it
 * around each test. Scripted drags and key taps start from Input itself and have to give the same
 * edges as real events.
 */
#include "InputFixture.h"

#include "engine/input/PlatformInput.h"

namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;

using InputTest = InputFixture;

// The pointer flags of one moment. A press reads down and held, a drag held alone, a release up
// alone, and a tap within one frame all three.
struct PointerFrame {
    bool down, held, up;
};

PointerFrame Pointer() { return {Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp()}; }

// A macro and not a function, so that a failure names the line of the check that used it. It also
// requires mouse button 0 to agree with the pointer's held flag.
#define EXPECT_POINTER(expectedDown, expectedHeld, expectedUp)       \
    do {                                                             \
        PointerFrame p = Pointer();                                  \
        EXPECT_EQ(p.down, expectedDown) << "down";                   \
        EXPECT_EQ(p.held, expectedHeld) << "held";                   \
        EXPECT_EQ(p.up, expectedUp) << "up";                         \
        EXPECT_EQ(Input::GetMouseButton(0), expectedHeld) << "mouse"; \
    } while (false)

TEST_F(InputTest, PointerEdgesLastTheFrameTheyHappenIn) {
    sink.OnPointerMove(10, 20);
    EXPECT_POINTER(false, false, false);
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(10, 20));
    sink.OnPointerButton(0, true, 11, 21);
    EXPECT_POINTER(true, true, false);
    NextFrame();
    sink.OnPointerMove(30, 40);
    EXPECT_POINTER(false, true, false);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 40));
    NextFrame();
    sink.OnPointerButton(0, false, 31, 41);
    EXPECT_POINTER(false, false, true);
    NextFrame();
    EXPECT_POINTER(false, false, false);

    // Pressed and released within one frame: both edges, and held for that frame.
    sink.OnPointerButton(0, true, 5, 5);
    // If held followed only the latest event, a quick tap like this would be missed by code that
    // reads it once a frame.
    sink.OnPointerButton(0, false, 5, 5);
    EXPECT_POINTER(true, true, true);
    NextFrame();
    EXPECT_POINTER(false, false, false);

    // Other buttons have their own state.
    sink.OnPointerButton(1, true, 5, 5);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetPointer());
    sink.OnScroll(0, 2);
    sink.OnScroll(0, 1);
    // Scroll events within a frame add up, 2 + 1 = 3, and the sum starts again from zero in the
    // next frame.
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 3));
    NextFrame();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));
}

TEST_F(InputTest, TheFirstFingerIsThePointerAndTouchesReportTheirPhases) {
    sink.OnTouch(7, TouchPhase::Began, 100, 100);
    sink.OnTouch(8, TouchPhase::Began, 300, 300);
    EXPECT_POINTER(true, true, false);
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(100, 100));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Began);
    // GetTouch takes a position in the list, here in order of arrival, while fingerId keeps the
    // platform's number.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 8);
    NextFrame();

    sink.OnTouch(8, TouchPhase::Moved, 310, 300);  // the second finger does not move the pointer
    sink.OnTouch(7, TouchPhase::Moved, 104, 103);
    sink.OnTouch(7, TouchPhase::Moved, 106, 108);
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(106, 108));
    Touch first = Input::GetTouch(0);
    EXPECT_EQ(first.phase, Touch::Phase::Moved);
    // The delta runs from the position at the last frame, (100, 100), and not from the last event,
    // which would give only (2, 5).
    EXPECT_EQ(first.deltaPosition, glm::vec2(6, 8));
    NextFrame();

    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    sink.OnTouch(7, TouchPhase::Ended, 106, 108);
    sink.OnTouch(8, TouchPhase::Canceled, 310, 300);
    EXPECT_POINTER(false, false, true);
    // Finished touches stay in the list until the frame ends, so that game code can still read how
    // they ended.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, Touch::Phase::Canceled);
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // outside the range: a default touch

    // While the mouse holds the pointer, a finger does not take it.
    sink.OnPointerButton(0, true, 1, 1);
    sink.OnTouch(9, TouchPhase::Began, 50, 50);
    sink.OnTouch(9, TouchPhase::Ended, 50, 50);
    // The finger's release must not count as the pointer's, since the mouse button is still down.
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerUp());
}

TEST_F(InputTest, KeysByNameInAnyCase) {
    sink.OnKey("Space", true, false);
    sink.OnKey("Left Shift", true, false);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("SPACE"));
    EXPECT_TRUE(Input::GetKey("left shift"));
    EXPECT_TRUE(Input::anyKeyDown());
    NextFrame();
    sink.OnKey("Space", true, true);  // auto-repeat is no new press
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::anyKeyDown());
    sink.OnKey("Space", false, false);
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::GetKey("space"));
    // A key that has had no event reads as not held.
    EXPECT_FALSE(Input::GetKey("a"));
    NextFrame();

    // A tap is a press and a release in one frame, so all three queries are true now and none in
    // the next frame.
    Input::TapKey("a");
    EXPECT_TRUE(Input::GetKeyDown("a"));
    EXPECT_TRUE(Input::GetKey("a"));
    EXPECT_TRUE(Input::GetKeyUp("a"));
    NextFrame();
    EXPECT_FALSE(Input::GetKey("a"));
    EXPECT_TRUE(Input::anyKey());  // left shift is still down
}

TEST_F(InputTest, ControllersConnectPressAndLeave) {
    sink.OnControllerConnected(3, "Pad", true);
    sink.OnControllerConnected(5, "Other pad", true);
    // Controllers are addressed by the platform's ids, which need not start at 0 or be
    // consecutive.
    EXPECT_EQ(Input::ControllerIds(), (std::vector<int>{3, 5}));
    EXPECT_EQ(Input::ControllerName(5), "Other pad");
    sink.OnControllerButton(3, "a", true);
    sink.OnControllerAxis(3, "leftx", -0.5f);
    // An unknown button name must leave the states read below as they are.
    sink.OnControllerButton(3, "nonsense", true);
    EXPECT_TRUE(Input::GetControllerButtonDown(3, "a"));
    EXPECT_FALSE(Input::GetControllerButton(5, "a"));
    EXPECT_EQ(Input::GetControllerAxis(3, "leftx"), -0.5f);
    NextFrame();
    sink.OnControllerButton(3, "a", false);
    EXPECT_TRUE(Input::GetControllerButtonUp(3, "a"));
    sink.OnControllerConnected(3, "Pad", false);
    EXPECT_EQ(Input::controllerCount(), 1);
    // A controller that has left reads as 0 and not as its last value of -0.5; otherwise a stick
    // would stay pushed for good.
    EXPECT_EQ(Input::GetControllerAxis(3, "leftx"), 0);
}

TEST_F(InputTest, LosingFocusReleasesEverythingHeld) {
    sink.OnPointerButton(0, true, 1, 1);
    sink.OnKey("W", true, false);
    sink.OnTouch(4, TouchPhase::Began, 2, 2);
    NextFrame();
    // No release events are sent here, so the loss itself has to end each press: an up edge for
    // pointer and key, and Canceled for the touch.
    sink.OnInputLost();
    EXPECT_POINTER(false, false, true);
    EXPECT_TRUE(Input::GetKeyUp("w"));
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Canceled);
    NextFrame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScriptedDragMovesThePointerOverItsSecondsOfFrames) {
    // 0.3 s at 0.1 s a frame: pressed for three frames, released on the fourth.
    Input::BeginScriptedDrag({0, 0}, {90, 30}, 0.3);
    struct Expected {
        bool down, held, up;
        glm::vec2 position;
    };
    // The first frame counts as no time passed, and each later one covers a third of the way: (90,
    // 30) / 3 = (30, 10). The release comes in the frame that reaches the end, and the pointer
    // then stays there.
    const Expected frames[] = {
        {true, true, false, {0, 0}},
        {false, true, false, {30, 10}},
        {false, true, false, {60, 20}},
        {false, false, true, {90, 30}},
        {false, false, false, {90, 30}},
    };
    for (const Expected& e : frames) {
        // All rows are checked by the same lines, so the frame number tells which one failed.
        SCOPED_TRACE(engine::Time::frameCount());
        EXPECT_POINTER(e.down, e.held, e.up);
        glm::vec2 p = Input::pointerPosition();
        EXPECT_NEAR(p.x, e.position.x, 1e-3f);
        EXPECT_NEAR(p.y, e.position.y, 1e-3f);
        NextFrame();
    }
    EXPECT_FALSE(Input::IsScriptedDragRunning());

    // A drag of no time still spans two frames: press, then release at the end point.
    Input::BeginScriptedDrag({5, 5}, {50, 5}, 0);
    EXPECT_POINTER(true, true, false);
    NextFrame();
    // The end point is reached together with the release, without a held frame there first.
    EXPECT_POINTER(false, false, true);
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(50, 5));

    // Mouse moves do not disturb a drag in progress.
    NextFrame();
    Input::BeginScriptedDrag({0, 0}, {10, 0}, 1);
    sink.OnPointerMove(500, 500);
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(0, 0));
}

} // namespace
