/*
 * Checks the Util helpers for interface objects: label text, colours, sprites, event listeners and
 * the test for a pointer above the interface. The fixture supplies a canvas, and each test hangs
 * its objects below it. Most helpers are also called with a null target, where the test only asks
 * that the call returns. The pointer test goes through global input and event state, so it resets
 * both before it starts.
 */
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/util/Util.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class UtilUITest : public ::testing::Test {
protected:
    void SetUp() override { canvas = &scene.CreateObject("canvas").AddComponent<engine::Canvas>(); }
    engine::GameObject& Node(const char* name) {
        engine::GameObject& object = scene.CreateObject(name);
        object.transform().SetParent(&canvas->transform(), false);
        // The size gives the object an area, which the pointer test needs to hit it.
        object.AddComponent<engine::RectTransform>().SetSizeDelta({200, 100});
        return object;
    }
    engine::Scene scene;
    engine::Canvas* canvas = nullptr;
};

TEST_F(UtilUITest, TheThreeTextFormsAndAMissingLabel) {
    engine::Text& label = Node("label").AddComponent<engine::Text>();
    struct Case {
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each row can so call another overload.
        void (*set)(engine::Text*);
        const char* expected;
    };
    // Placeholders are filled only when arguments follow, so "plain {0}" alone stays as it is, and
    // one placeholder may occur twice. A null text empties the label. 0.1f prints as "0.1",
    // without the extra digits it has as a double, and a date shows neither padding nor time.
    const Case cases[] = {
        {[](engine::Text* t) { Util::SetText(t, "Level {0}: {1}", 3, "go"); }, "Level 3: go"},
        {[](engine::Text* t) { Util::SetText(t, "{0}{0}", 7); }, "77"},
        {[](engine::Text* t) { Util::SetText(t, "plain {0}"); }, "plain {0}"},
        {[](engine::Text* t) { Util::SetText(t, static_cast<const char*>(nullptr)); }, ""},
        {[](engine::Text* t) { Util::SetText(t, 1.5f); }, "1.5"},
        {[](engine::Text* t) { Util::SetText(t, 0.1f); }, "0.1"},
        {[](engine::Text* t) { Util::SetText(t, engine::DateTime{2026, 1, 5, 10, 0, 0}); }, "2026-1-5"},
    };
    for (const Case& c : cases) {
        c.set(&label);
        EXPECT_EQ(label.text(), c.expected);
    }
    // The casts give the null pointer the label type, so these calls use the same helpers as the
    // table.
    Util::SetText(static_cast<engine::Text*>(nullptr), "ignored {0}", 1);
    Util::SetText(static_cast<engine::Text*>(nullptr), 2.0f);
}

TEST_F(UtilUITest, ColoursChangeOnlyWhatTheHelperNames) {
    engine::Image& image = Node("image").AddComponent<engine::Image>();
    // Four different values, so a channel that is swapped or overwritten shows up.
    image.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    Util::SetAlpha(&image, 0.9f);
    EXPECT_EQ(image.color(), glm::vec4(0.1f, 0.2f, 0.3f, 0.9f));
    Util::SetRGB(&image, {1, 0, 1, 0});
    // The alpha of 0 passed to SetRGB is ignored and the earlier 0.9 stays. SetColor below
    // replaces all four channels.
    EXPECT_EQ(image.color(), glm::vec4(1, 0, 1, 0.9f));
    engine::Text& label = Node("label").AddComponent<engine::Text>();
    Util::SetColor(&label, {0, 1, 0, 0.5f});
    EXPECT_EQ(label.color(), glm::vec4(0, 1, 0, 0.5f));
    Util::SetAlpha(nullptr, 1);
    Util::SetRGB(nullptr, {});
    Util::SetColor(nullptr, {});
}

TEST_F(UtilUITest, SetSpriteChangesTheButtonsPicture) {
    engine::GameObject& object = Node("btn");
    engine::Image& image = object.AddComponent<engine::Image>();
    engine::Button& button = object.AddComponent<engine::Button>();
    const engine::Sprite& sprite = engine::Sprites::Missing();
    // The helper gets only the button, yet the image on the same object has to change.
    Util::SetSprite(&button, &sprite);
    EXPECT_EQ(image.sprite(), &sprite);
    Util::SetSprite(nullptr, &sprite);
}

TEST_F(UtilUITest, TriggerListenersJoinTheEntryOfTheirTypeAndLeaveEveryOne) {
    engine::EventTrigger& trigger = Node("area").AddComponent<engine::EventTrigger>();
    std::vector<int> calls;
    // The returned handle is kept because removal needs it to tell this listener from the other
    // one of the same type. The listeners hold `calls` by reference, so the trigger must not fire
    // after this test ends.
    const auto down1 = Util::AddListener(&trigger, engine::EventTriggerType::PointerDown, [&](auto&) { calls.push_back(1); });
    Util::AddListener(&trigger, engine::EventTriggerType::PointerDown, [&](auto&) { calls.push_back(2); });
    Util::AddListener(&trigger, engine::EventTriggerType::PointerUp, [&](auto&) { calls.push_back(3); });
    EXPECT_EQ(trigger.triggers.size(), 2u);  // one entry per type
    engine::PointerEventData event;
    trigger.OnPointerDown(event);
    trigger.OnPointerUp(event);
    // Listeners of one type run in the order they were added.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    Util::RemoveListener(&trigger, engine::EventTriggerType::PointerDown, down1);
    calls.clear();
    trigger.OnPointerDown(event);
    EXPECT_EQ(calls, std::vector<int>{2});
    // Without a trigger nothing can be added, and the handle is 0.
    EXPECT_EQ(Util::AddListener(nullptr, engine::EventTriggerType::Drag, [](auto&) {}), 0u);
}

TEST_F(UtilUITest, ThePointerIsOverTheInterfaceOnlyAboveObjectsOfTheInterfaceLayers) {
    engine::Input::Reset();
    engine::EventSystem::Current().Reset();
    engine::GameObject& panel = Node("panel");
    panel.AddComponent<engine::Image>();
    // The canvas is rebuilt before the centre is read, so that the position comes from the
    // finished layout.
    canvas->Rebuild();
    const glm::vec2 centre = engine::RectOf(panel.transform())->ScreenCenter();
    engine::Input::PointerMove(centre);
    EXPECT_FALSE(Util::IsPointerOverUIObject());  // layer 0
    for (LayerEnums layer : {LayerEnums::UI, LayerEnums::SceneUI}) {
        // Only the layer changes here, with no new pointer move or rebuild, so the helper has to
        // look at the layer at the time of the call.
        panel.SetLayer(static_cast<int>(layer));
        EXPECT_TRUE(Util::IsPointerOverUIObject());
    }
    // The panel is 200 wide and still on an interface layer, so moving 5000 aside is the only
    // reason for the result to turn false.
    engine::Input::PointerMove(centre + glm::vec2(5000, 0));
    EXPECT_FALSE(Util::IsPointerOverUIObject());
}

} // namespace
