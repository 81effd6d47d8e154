/*
 * Feeds presses, drags and releases to a virtual stick and checks where its base and knob go and
 * which events it raises. Points are given from the area's lower-left corner and converted to
 * screen positions by At. The listeners collect small moves, full moves and stops separately, so a
 * test can tell which kind a gesture produced.
 */
#include "ui/widgets/WidgetFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "ui/VirtualJoystick.h"

#include <glm/geometric.hpp>
#include <vector>

namespace {

// A 400 × 400 stick area with its base and knob; travel radius 128, margin 64.
class VirtualJoystickTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        engine::GameObject& area = Rect("joystick", {400, 400});
        // Both parts exist before the stick is added and the first frame runs; a stick that lacks
        // them logs an error and ignores touches.
        for (const char* part : {"Bg", "Handle"}) Rect(part, {10, 10}, &area.transform()).AddComponent<engine::CanvasGroup>();
        stick = &area.AddComponent<VirtualJoystick>();
        stick->OnMoving.AddListener([this](glm::vec2 v) { moving.push_back(v); });
        stick->OnSmallMoving.AddListener([this](glm::vec2 v) { small.push_back(v); });
        stick->OnMoveStop.AddListener([this] { ++stops; });
        Frame();
        canvas->Rebuild();
    }
    // Pointer event at a point of the area, in units from its lower-left corner.
    engine::PointerEventData At(glm::vec2 local) const {
        // Local coordinates start at the pivot, so adding the rectangle's minimum shifts the
        // origin to the corner. With a centred pivot, {10, 390} becomes {-190, 190}.
        const engine::RectTransform& rect = *engine::RectOf(stick->transform());
        return WidgetFixture::At(engine::ApplyAffine(rect.LocalToScreen(), local + rect.rect().min()));
    }
    void Down(glm::vec2 p) {
        engine::PointerEventData e = At(p);
        stick->OnPointerDown(e);
    }
    void Drag(glm::vec2 p) {
        engine::PointerEventData e = At(p);
        stick->OnDrag(e);
    }
    void Up() {
        engine::PointerEventData e = At({0, 0});
        stick->OnPointerUp(e);
    }
    float Alpha(const char* part) const {
        return stick->transform().Find(part)->gameObject().GetComponent<engine::CanvasGroup>()->alpha();
    }
    static void ExpectNear(glm::vec2 a, glm::vec2 b) {
        EXPECT_NEAR(a.x, b.x, 0.01f);
        EXPECT_NEAR(a.y, b.y, 0.01f);
    }

    VirtualJoystick* stick = nullptr;
    std::vector<glm::vec2> moving, small;
    int stops = 0;
};

TEST_F(VirtualJoystickTest, ItShowsOnlyWhileTouchedAndTheBaseKeepsItsMargins) {
    EXPECT_FLOAT_EQ(Alpha("Bg"), 0);
    ExpectNear(stick->_minPos, {64, 64});
    // The upper limit is the area's size less the margin: 400 - 64 = 336.
    ExpectNear(stick->_maxPos, {336, 336});
    Down({10, 390});
    EXPECT_FLOAT_EQ(Alpha("Bg"), 0.2f);
    EXPECT_FLOAT_EQ(Alpha("Handle"), 0.2f);
    // The press at {10, 390} is clamped to the margins on both axes. The finger is then about 76
    // units from the base, inside the radius of 128.
    ExpectNear(stick->BasePos(), {64, 336});
    // The knob stays where the finger is: within the travel radius of the base.
    ExpectNear(stick->HandlePos(), {10, 390});
    Up();
    EXPECT_EQ(stick->MoveDir, glm::vec2(0));
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(Alpha("Bg"), 0);
}

TEST_F(VirtualJoystickTest, SmallOffsetsReportSmallMovesAndTheOutputNeverExceedsOne) {
    Down({200, 200});
    Drag({205, 200});
    ASSERT_EQ(small.size(), 2u);  // the press itself, then the 5-unit drag
    ExpectNear(small.back(), {5.0f / 128, 0});
    EXPECT_TRUE(moving.empty());

    // The finger is 500 units from the base. The knob stops at 200 + 128 = 328 and the output at
    // length 1, while the base stays put.
    Drag({200, 200 + 500});  // far beyond the travel radius
    ASSERT_EQ(moving.size(), 1u);
    ExpectNear(moving.back(), {0, 1});
    EXPECT_LE(glm::length(stick->MoveDir), 1.0f + 1e-6f);
    ExpectNear(stick->HandlePos(), {200, 328});
    ExpectNear(stick->BasePos(), {200, 200});

    // Without normalising, the raw offset is reported.
    stick->_normalDis = false;
    // The offset from the base at {200, 200} is {30, 40}; normalised, it would be about {0.23,
    // 0.31}.
    Drag({230, 240});
    ExpectNear(moving.back(), {30, 40});
}

TEST_F(VirtualJoystickTest, AFollowingBaseIsDraggedAlongAndRecentresWhenStill) {
    stick->SetIsFollowHandle(true);
    stick->SetResetCenterAfterSecs(0.5f);
    Down({150, 200});
    Drag({150 + 128 + 30, 200});  // 30 beyond the circle: the base follows by 30
    ExpectNear(stick->BasePos(), {180, 200});
    ExpectNear(stick->HandlePos(), {308, 200});
    // After 0.4 s the 0.5 s delay has not run out, so the base holds. The next 0.2 s pass it, and
    // the base moves to the knob.
    Run(0.4);
    ExpectNear(stick->BasePos(), {180, 200});
    Run(0.2);
    ExpectNear(stick->BasePos(), {308, 200});
}

TEST_F(VirtualJoystickTest, AStickWithoutItsPartsIsLoggedAndIgnoresTouches) {
    engine::Destroy(stick->gameObject());
    scene->FlushDestroys();
    VirtualJoystick& lone = Rect("bare", {400, 400}).AddComponent<VirtualJoystick>();
    Frame();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "VirtualJoystick: no child \"Bg\""), 1u);
    // The fixture's stick has been destroyed, and this class's own At reads its transform, so the
    // base version with screen coordinates is used.
    engine::PointerEventData e = WidgetFixture::At({10, 10});
    lone.OnPointerDown(e);
    lone.OnDrag(e);
    lone.OnPointerUp(e);
    EXPECT_EQ(lone.MoveDir, glm::vec2(0));
}

} // namespace
