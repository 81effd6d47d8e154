#include "ui/widgets/WidgetFixture.h"

#include "engine/ui/Image.h"
#include "ui/SXButton.h"

#include <vector>

namespace {

class SXButtonTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        engine::GameObject& object = Rect("btn", {200, 100});
        object.AddComponent<engine::Image>();
        button = &object.AddComponent<SXButton>();
        button->onClick().AddListener([this] { log.push_back("click@" + Now()); });
        button->onLongPress().AddListener([this] { log.push_back("long@" + Now()); });
        button->onLongPressTick().AddListener([this] { log.push_back("tick@" + Now()); });
        button->OnDoubleClick().AddListener([this] { log.push_back("double"); });
        Frame();
    }
    static std::string Now() {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", engine::Time::time());
        return text;
    }
    // Press, hold `seconds`, release over the button (a click unless it became a long press).
    void Tap(double seconds = 0.04, int clickCount = 1, double dt = 0.02) {
        engine::PointerEventData event = At({0, 0}, clickCount);
        button->OnPointerDown(event);
        Run(seconds, dt);
        button->OnPointerUp(event);
        button->OnPointerClick(event);
    }
    float Scale() const { return button->transform().localScale().x; }

    SXButton* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(SXButtonTest, AShortPressClicksOnce) {
    Tap();
    EXPECT_EQ(log, std::vector<std::string>{"click@0.06"});
}

TEST_F(SXButtonTest, AOneSecondPressLongPressesAtSixTenthsTicksEveryTenthAndDoesNotClick) {
    // Pressed at 0.02 s and held for 14 frames of 0.07 s, ending at 0.09, 0.16, ... 1.00.
    Tap(0.98, 1, 0.07);
    // The first frame past 0.6 s of pressing fires the long press and its first tick; a tick
    // then comes on the first frame at least 0.1 s after the last.
    EXPECT_EQ(log, (std::vector<std::string>{"long@0.65", "tick@0.65", "tick@0.79", "tick@0.93"}));
    // The next press is an ordinary click again.
    log.clear();
    Tap();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("click@", 0), 0u);
}

TEST_F(SXButtonTest, InDoubleClickModeOnlyTheSecondClickCounts) {
    button->mEnableDoubleClick = true;
    Tap(0.04, 1);
    EXPECT_TRUE(log.empty());
    Tap(0.04, 2);
    EXPECT_EQ(log, std::vector<std::string>{"double"});
}

TEST_F(SXButtonTest, ThePressShrinksByFixedStepsAndTheReleaseGrowsBack) {
    engine::PointerEventData event = At({0, 0});
    button->OnPointerDown(event);
    // 0.2 s of shrinking at 0.02 s a frame whatever the frame's length: 10 frames.
    Frame(0.5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);  // the first frame shows the start
    Frame(0.5);
    EXPECT_NEAR(Scale(), 1 - 0.1f * 0.1f, 1e-5f);
    Run(0.2);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    button->OnPointerUp(event);
    Run(0.2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(SXButtonTest, ANonInteractableButtonNeitherShrinksNorClicksAndDisablingRestoresItsScale) {
    button->SetInteractable(false);
    Tap(1.0);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    button->SetInteractable(true);
    engine::PointerEventData event = At({0, 0});
    button->OnPointerDown(event);
    Run(0.1);
    EXPECT_LT(Scale(), 1.0f);
    button->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(SXButtonTest, SubmitPressesAndLogs) {
    button->OnSubmit();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Info, "OnPress"), 1u);
    button->SetInteractable(false);
    button->Press();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SXButtonTest, SlidingOffThePressCancelsTheLongPress) {
    engine::PointerEventData event = At({0, 0});
    button->OnPointerDown(event);
    Run(0.3);
    button->OnPointerExit(event);
    Run(1.0);
    EXPECT_TRUE(log.empty());
}

} // namespace
