/*
 * Drives the interface with simulated pointer and key input and checks which objects receive
 * events, how controls look and how lists scroll. Tests build controls on the fixture's canvas,
 * turn canvas points into screen points with Px(), and then press, move and release over a series
 * of frames. Results are read from click counters, from the log of a recording component, or from
 * the control's own state. The scroll tests share a second fixture with a list of ten buttons.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// Records the pointer events one object receives.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // Each handler appends a word and a space, so one string comparison checks both which events
    // came and in what order.
    void OnPointerEnter(PointerEventData&) override { log += "enter "; }
    void OnPointerExit(PointerEventData&) override { log += "exit "; }
    void OnPointerDown(PointerEventData&) override { log += "down "; }
    void OnPointerUp(PointerEventData&) override { log += "up "; }
    void OnPointerClick(PointerEventData& e) override { log += "click" + std::to_string(e.clickCount) + " "; }
    std::string log;
};

} // namespace

using EventSystemTest = UiFixture;

TEST_F(EventSystemTest, ClickGoesToTheTopmostTargetWithEnterDownUpClickExit) {
    Image& below = MakeImage(*canvasObject, "below", {0, 0}, {200, 200});
    auto& belowLog = below.gameObject().AddComponent<Recorder>();
    // Created after its sibling, so it lies on top where the two overlap.
    Image& top = MakeImage(*canvasObject, "top", {0, 0}, {100, 100});
    auto& topLog = top.gameObject().AddComponent<Recorder>();
    MoveTo(Px({0, 0}));
    Click(Px({0, 0}));
    MoveTo(Px({500, 500}));
    EXPECT_EQ(topLog.log, "enter down up click1 exit ");
    EXPECT_EQ(belowLog.log, "");  // covered

    // Outside the top image but inside the lower one.
    MoveTo(Px({80, 80}));
    // The top image reaches 50 units from the centre and the lower one 100, so a point at 80 hits
    // only the lower one.
    Click(Px({80, 80}));
    EXPECT_EQ(belowLog.log, "enter down up click1 ");
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstParentThatTakesThem) {
    GameObject& button = MakeRect(*canvasObject, "button", {0, 0}, {200, 200});
    auto& log = button.AddComponent<Recorder>();
    MakeImage(button, "icon", {0, 0}, {50, 50});  // the graphic hit, with no handler of its own
    Click(Px({0, 0}));
    // Searches for the sequence instead of comparing the whole log, since this test is only about
    // where the press and click end up.
    EXPECT_NE(log.log.find("down up click1"), std::string::npos);
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClickAndRaycastTargetOffLetsThePointerThrough) {
    int clicks = 0;
    MakeButton(*canvasObject, "button", {0, 0}, {200, 200}, &clicks);
    Press(Px({0, 0}));
    // The release lands outside the button, which reaches 100 units from the centre. A click needs
    // press and release on the same control.
    MoveTo(Px({400, 400}));
    Release(Px({400, 400}));
    EXPECT_EQ(clicks, 0);

    // Later in the canvas and larger than the button, so it takes the pointer whenever it is a
    // raycast target.
    Image& glass = MakeImage(*canvasObject, "glass", {0, 0}, {1000, 1000});
    glass.SetRaycastTarget(false);
    Click(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
    glass.SetRaycastTarget(true);
    Click(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonsReactOnlyWhileInteractable) {
    int clicks = 0;
    GameObject& panel = MakeRect(*canvasObject, "panel", {0, 0}, {600, 600});
    auto& group = panel.AddComponent<CanvasGroup>();
    Button& button = MakeButton(panel, "button", {0, 0}, {200, 200}, &clicks);
    // The cases run in order against one counter, so the expected clicks are a running total:
    // three cases that must not click leave it at 1, and the last raises it to 2.
    struct Case {
        const char* name;
        bool own, groupInteractable, groupBlocks;
        int clicksAfter;
    } cases[] = {
        {"interactable", true, true, true, 1},
        {"own flag off", false, true, true, 1},
        {"group not interactable", true, false, true, 1},
        {"group passes the pointer through", true, true, false, 1},
        {"interactable again", true, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button.SetInteractable(c.own);
        group.SetInteractable(c.groupInteractable);
        group.SetBlocksRaycasts(c.groupBlocks);
        Click(Px({0, 0}));
        EXPECT_EQ(clicks, c.clicksAfter);
        // Letting the pointer through is not part of being interactable: in that case the button
        // still reports true and simply never receives the click.
        EXPECT_EQ(button.IsInteractable(), c.own && c.groupInteractable);
    }
}

TEST_F(EventSystemTest, QuickSecondClickOnTheSameObjectCountsTwo) {
    Image& image = MakeImage(*canvasObject, "image", {0, 0}, {200, 200});
    auto& log = image.gameObject().AddComponent<Recorder>();
    Click(Px({0, 0}));  // two frames of 1/60 s
    Click(Px({0, 0}));
    // Long enough for the click count to start again at 1. The pointer never leaves the image, so
    // "enter" appears only once in the log.
    for (int i = 0; i < 30; ++i) Frame();  // half a second
    Click(Px({0, 0}));
    EXPECT_EQ(log.log, "enter down up click1 down up click2 down up click1 ");
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameStillClicks) {
    int clicks = 0;
    MakeButton(*canvasObject, "button", {0, 0}, {200, 200}, &clicks);
    // Both changes arrive before the frame runs. Looking only at whether the button is down at
    // frame time would miss the press altogether.
    Input::PointerButton(0, true, Px({0, 0}));
    Input::PointerButton(0, false, Px({0, 0}));
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PointerOverUiCoversThePressThatBeganOnAControl) {
    MakeImage(*canvasObject, "panel", {0, 0}, {200, 200});
    EventSystem& events = EventSystem::Current();
    Frame();
    EXPECT_TRUE(events.IsPointerOverUIObject(Px({0, 0})));
    EXPECT_FALSE(events.IsPointerOverUIObject(Px({300, 0})));
    Press(Px({0, 0}));
    MoveTo(Px({400, 0}));  // dragged off the control: still the control's drag
    // Without a position the question is about the current pointer, and a press that began on a
    // control keeps it "over" the interface until release.
    EXPECT_TRUE(events.IsPointerOverUIObject());
    Release(Px({400, 0}));
    EXPECT_FALSE(events.IsPointerOverUIObject());
}

TEST_F(EventSystemTest, ButtonLooksFollowThePointer) {
    Button& button = MakeButton(*canvasObject, "button", {0, 0}, {200, 200}, nullptr);
    // With no fade the tint changes at once, so each state can be compared exactly after a single
    // step.
    button.SetColors([] {
        ColorBlock c;
        c.fadeDuration = 0;
        return c;
    }());
    Graphic& g = *button.targetGraphic();
    Frame();
    EXPECT_EQ(g.tint(), button.colors().normalColor);
    MoveTo(Px({0, 0}));
    EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Highlighted);
    Press(Px({0, 0}));
    EXPECT_EQ(g.tint(), button.colors().pressedColor);
    MoveTo(Px({400, 400}));  // held but outside
    EXPECT_EQ(g.tint(), button.colors().normalColor);
    Release(Px({400, 400}));
    button.SetInteractable(false);
    Frame();
    EXPECT_EQ(g.tint(), button.colors().disabledColor);
}

TEST_F(EventSystemTest, TintFadesOverUnscaledTime) {
    Button& button = MakeButton(*canvasObject, "button", {0, 0}, {200, 200}, nullptr);
    Time::SetTimeScale(0);  // a paused game still shows presses
    Frame();
    Press(Px({0, 0}));
    // Taken early in the fade: the tint must have left its starting value without having reached
    // the pressed colour.
    glm::vec4 mid = button.targetGraphic()->tint();
    EXPECT_LT(mid.r, 1.0f);
    EXPECT_GT(mid.r, button.colors().pressedColor.r);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_NEAR(button.targetGraphic()->tint().r, button.colors().pressedColor.r, 1e-5f);
    // The time scale is global state set through a static call, so it is put back for whatever
    // runs next.
    Time::SetTimeScale(1);
}

TEST_F(EventSystemTest, SubmitPressesTheSelectedButton) {
    int clicks = 0;
    Button& button = MakeButton(*canvasObject, "button", {0, 0}, {200, 200}, &clicks);
    // Clicking also selects the button, which is what makes the key press reach it. The total of 2
    // is this click plus the submit.
    Click(Px({0, 0}));
    EXPECT_EQ(EventSystem::Current().currentSelected(), &button.gameObject());
    Input::TapKey("return");
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Pressed);  // shown for the fade
}

TEST_F(EventSystemTest, DestroyedControlsDropOutOfTheirPress) {
    int clicks = 0;
    Button& button = MakeButton(*canvasObject, "button", {0, 0}, {200, 200}, &clicks);
    Press(Px({0, 0}));
    // The button goes away between press and release. The release at the same point must neither
    // click nor use the destroyed control, and the reference must not be used after the next
    // frame.
    Destroy(button.gameObject());
    Frame();  // destroyed at the end of this frame
    Release(Px({0, 0}));
    EXPECT_EQ(clicks, 0);
}


// A 400 × 400 viewport over a column of 10 rows of 100 units (1000 long).
TEST_F(EventSystemTest, PartsDestroyedBeforeTheirControlOnlyEndTheirPart) {
    int clicks = 0;
    Button& button = MakeButton(*canvasObject, "button", {0, 0}, {200, 200}, &clicks);
    // A second graphic under the button: once the button's own graphic is gone, the pointer hits
    // this child and the click bubbles up to the button.
    GameObject& hitArea = MakeRect(button.gameObject(), "hitArea", {0, 0}, {200, 200});
    hitArea.AddComponent<Image>();
    // The looks' graphic goes first: the button keeps working through its other graphic.
    Destroy(*button.targetGraphic());
    Frame();
    EXPECT_EQ(button.targetGraphic(), nullptr);
    Click(Px({0, 0}));
    EXPECT_EQ(clicks, 1);

    // A scroll area whose content goes first stops scrolling and does not fail.
    GameObject& view = MakeRect(*canvasObject, "view", {0, 600}, {400, 400});
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = MakeRect(view, "content", {0, 0}, {400, 1000});
    scroll.SetContent(content.GetComponent<RectTransform>());
    Destroy(content);
    Frame();
    EXPECT_EQ(scroll.content(), nullptr);
    // A full drag over the view, which is centred at y = 600, has to get through without any
    // content to move.
    Press(Px({0, 600}));
    MoveTo(Px({0, 700}));
    Release(Px({0, 700}));
    // With no content there is nothing to scroll, so the setter has no effect and the position
    // reads as zero.
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(scroll.normalizedPosition(), glm::vec2(0));
}

// Builds a 400-unit viewport over 1000 units of content, which leaves 600 units to scroll. Every
// row is a button raising the same counter, so tests can tell whether a row was clicked but not
// which one.
class ScrollFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& view = MakeRect(*canvasObject, "view", {0, 0}, {400, 400});
        view.AddComponent<Image>();
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& content = MakeRect(view, "content", {0, 0}, {400, 1000});
        contentRect = content.GetComponent<RectTransform>();
        // Anchored and pivoted at the top edge, the content has y = 0 when its top shows, and y
        // grows to 600 as it moves up to show the bottom.
        contentRect->SetAnchors({0, 1}, {1, 1});
        contentRect->SetPivot({0.5f, 1});
        contentRect->SetSizeDelta({0, 1000});
        auto& group = content.AddComponent<VerticalLayoutGroup>();
        group.childControlWidth = group.childForceExpandWidth = true;
        for (int i = 0; i < 10; ++i) {
            int* counter = &clicks;
            MakeButton(content, "row" + std::to_string(i), {0, 0}, {100, 100}, counter);
        }
        scroll->SetContent(contentRect);
        scroll->horizontal = false;
        // The rows are all created at the same point; a frame lets the layout place them before a
        // test starts.
        Frame();
    }
    // Moves in equal steps, the last one exactly onto the end point, so the release itself adds no
    // movement.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(to);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* contentRect = nullptr;
    int clicks = 0;
};

TEST_F(ScrollFixture, DraggingScrollsWithoutClickingTheRowUnderThePointer) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // the top shows
    // Otherwise the list would coast on after the release and the distance would not match the
    // drag.
    scroll->inertia = false;
    Drag(Px({0, -100}), Px({0, 100}), 4);  // up 200 units
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(contentRect->anchoredPosition().y, 200, 0.5f);
    // 200 of the 600 units are scrolled away from the top, where the position is 1: 1 - 200 / 600
    // is about 0.667.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.0f / 600, 1e-3f);
    // A tap without moving still clicks the row.
    Click(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollFixture, InertiaCarriesOnAfterReleaseAndSlowsDown) {
    Drag(Px({0, -100}), Px({0, 0}), 4);
    float atRelease = contentRect->anchoredPosition().y;
    // Dragging upwards moves the content towards larger y, so the speed kept at release is
    // positive.
    EXPECT_GT(scroll->velocity().y, 0);
    Frame();
    float speed1 = scroll->velocity().y;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_GT(contentRect->anchoredPosition().y, atRelease);
    EXPECT_LT(scroll->velocity().y, speed1);
}

TEST_F(ScrollFixture, ElasticSpringsBackAndClampedNeverLeaves) {
    scroll->inertia = false;
    Drag(Px({0, 0}), Px({0, -300}), 6);  // pull down past the top
    float pulled = contentRect->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -600);  // gives less than the finger moved
    // Two seconds of frames at 1/60 s give the content time to spring back to the top.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(contentRect->anchoredPosition().y, 0, 0.5f);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The same pull as before, but now the content must stay at the edge.
    Drag(Px({0, 0}), Px({0, -300}), 6);
    EXPECT_NEAR(contentRect->anchoredPosition().y, 0, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0);  // the bottom
    // The bottom is the content's height less the viewport's: 1000 - 400 = 600.
    EXPECT_NEAR(contentRect->anchoredPosition().y, 600, 1e-3f);
}

TEST_F(ScrollFixture, RowsOutsideTheViewportAreClippedForThePointer) {
    // Row 5 lies below the viewport: the point where it would be hits nothing of the list.
    Frame();
    // The viewport ends 200 units below the centre, so this point is 50 past its edge. It is 450
    // below the top of the content, inside the row from 400 to 500, which would be hit without the
    // mask.
    glm::vec2 below = Px({0, -250});
    EXPECT_EQ(EventSystem::Current().RaycastTop(below), nullptr);
}
