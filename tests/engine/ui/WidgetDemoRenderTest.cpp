/*
 * Renders the demo canvas offscreen and checks the resulting pixels. The fixture builds a new
 * scene for each test and registers a pass that draws the interface. A test sets pointer state,
 * calls Step to route, update and draw one frame, then samples the picture at places worked out
 * from the controls' own rectangles. Nothing can be sampled before the first Step. Screen y grows
 * upwards here, so subtracting from it moves down the picture.
 */
#include "WidgetDemo.h"
#include "engine/render/OffscreenFixture.h"

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ScreenBatch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InterfaceSystem.h"

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

// Draws the canvases as the runtime's interface pass does.
struct InterfacePass : ScreenPass {
    void DrawScreen(ScreenBatch& batch) override { DrawInterface(batch); }
};

// The pass is registered by address and lives in the fixture, so it must be removed before the
// fixture goes away.
class WidgetDemoRenderTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        // Without a platform nothing is built or registered and scene stays null. TearDown still
        // runs then, and resetting a null scene does nothing.
        if (!platform) return;
        Resources::SetRoot(std::filesystem::path(GYRELL_SOURCE_DIR) / "assets");
        Resources::AddSearchRoot(std::filesystem::path(GYRELL_BINARY).parent_path() / "generated-assets");
        // Sprites of an earlier test are dropped after the asset roots are set and before Build
        // asks for its sprites by name.
        Sprites::Clear();
        Input::Reset();
        EventSystem::Current().Reset();
        scene = std::make_unique<Scene>();
        demo::Build(*scene);
        ScreenPass::Add(&pass);
    }
    void TearDown() override {
        // The order matters: the pass goes first so that nothing draws a scene being destroyed,
        // and the scene goes before the sprites because its images were given pointers to them.
        ScreenPass::Remove(&pass);
        EventSystem::Current().Reset();
        Input::Reset();
        scene.reset();
        Sprites::Clear();
        OffscreenTest::TearDown();
    }
    RectTransform& RectAt(const char* path) {
        GameObject* o = FindControl(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->GetComponent<RectTransform>();
    }
    // One frame of the interface: routing, the controls' looks, drawing.
    void Step() {
        // Pointer state set before the call is routed first, so that the update and the drawing
        // after it can show its effect. Input is closed only once the frame has been drawn, and
        // the clock then moves on by a sixtieth of a second for the next call.
        EventSystem::Current().Process();
        scene->StartAndUpdate();
        scene->LateUpdate();
        Frame(*scene);
        Input::EndFrame();
        Time::BeginFrame(1.0 / 60);
    }
    void SaveShot(const char* name) {
        // GYRELL_SHOT_DIR keeps the pictures for a look.
        if (const char* dir = std::getenv("GYRELL_SHOT_DIR"))
            WritePngFile(std::filesystem::path(dir) / name, width, height, pixels.data());
    }

    std::unique_ptr<Scene> scene;
    InterfacePass pass;
};

TEST_F(WidgetDemoRenderTest, PressedAndDisabledButtonsLookDifferentFromNormalOnes) {
    glm::vec2 pressedCentre = RectAt("Demo/panel/btnPressed").ScreenCenter();
    // The centre is taken from the laid-out control, so the press follows the button if Build
    // moves it.
    Input::PointerButton(0, true, pressedCentre);  // held through the frame
    Step();
    Step();
    SaveShot("widget_demo.png");
    // A spot of each button's face below its caption.
    auto face = [&](const char* path) {
        glm::vec2 c = RectAt(path).ScreenCenter();
        // Stepping 26 pixels down from the centre avoids the glyphs, whose colour would hide the
        // tint of the face.
        return At(c.x, c.y - 26);
    };
    // Build gives the three faces the same colour, so btnNormal serves as the reference for the
    // other two.
    glm::vec4 normal = face("Demo/panel/btnNormal"), pressed = face("Demo/panel/btnPressed"),
              disabled = face("Demo/panel/btnDisabled");
    EXPECT_GT(normal.g, 0.6f);  // the green face
    EXPECT_LT(Brightness(pressed), Brightness(normal) - 0.08f);
    // Measures the distance in red, green and blue only, so a disabled look may be lighter, darker
    // or greyer and still pass.
    EXPECT_GT(glm::length(glm::vec3(disabled - normal)), 0.1f);

    Input::PointerButton(0, false, pressedCentre);
    Step();
    Step();
    // The reference brightness was read while the other button was held, so this shows that the
    // release brings back the normal look.
    EXPECT_NEAR(Brightness(face("Demo/panel/btnPressed")), Brightness(normal), 0.02f);
}

TEST_F(WidgetDemoRenderTest, TextIsDrawnWhereItIsLaidOut) {
    Step();
    SaveShot("widget_demo_idle.png");
    RectTransform& title = RectAt("Demo/panel/title");
    auto* text = title.gameObject().GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    // The title's dark ink lies inside its glyph boxes and nowhere else on the panel's top.
    glm::mat3 toScreen = title.LocalToScreen();
    int inkInGlyphs = 0;
    // Lays the text out again in the title's own rectangle and maps two opposite corners of each
    // glyph box to the screen. Two corners are enough while the title is not rotated. The title's
    // colour has no channel above 0.3, so its solid ink falls under the 0.4 limit.
    for (const Text::GlyphQuad& q : text->LayOut(title.rect())) {
        glm::vec2 lo = ApplyAffine(toScreen, q.local.min()), hi = ApplyAffine(toScreen, q.local.max());
        for (float y = lo.y; y < hi.y; y += 1)
            for (float x = lo.x; x < hi.x; x += 1)
                if (Brightness(At(x, y)) < 0.4f) ++inkInGlyphs;
    }
    EXPECT_GT(inkInGlyphs, 200);
    Rect titleBox = title.ScreenRect();
    Rect panel = RectAt("Demo/panel").ScreenRect();
    int strayInk = 0;
    for (float y = titleBox.yMax() + 2; y < panel.yMax() - 30; y += 1)
        for (float x = panel.xMin() + 30; x < panel.xMax() - 30; x += 1)
            if (Brightness(At(x, y)) < 0.4f) ++strayInk;
    EXPECT_EQ(strayInk, 0);
    // Outlined numbers: yellow ink with dark round it.
    Rect money = RectAt("Demo/panel/money").ScreenRect();
    int yellow = 0, dark = 0;
    for (float y = money.yMin(); y < money.yMax(); y += 1)
        for (float x = money.xMin(); x < money.xMax(); x += 1) {
            glm::vec4 c = At(x, y);
            // The limits bracket the label's colour of 1, 0.9, 0.3. The outline's strongest
            // channel is 0.1, so its solid pixels fall under the 0.15 limit below.
            if (c.r > 0.8f && c.g > 0.7f && c.b < 0.5f) ++yellow;
            if (Brightness(c) < 0.15f) ++dark;
        }
    EXPECT_GT(yellow, 100);
    EXPECT_GT(dark, 100);
}

TEST_F(WidgetDemoRenderTest, SpritesOfTheAtlasDrawAndCanvasDrawCallsAreCounted) {
    Step();
    // The coin icon is gold at its centre.
    glm::vec2 coin = RectAt("Demo/panel/icons/coin").ScreenCenter();
    glm::vec4 c = At(coin.x + 10, coin.y + 10);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_GT(c.g, 0.6f);
    EXPECT_LT(c.b, 0.4f);
    const InterfaceFrameStats& stats = LastInterfaceStats();
    EXPECT_EQ(stats.canvases, 1);
    // Build makes 40 images and 14 texts, 54 graphics in all, so the test still passes if up to 13
    // of them are not counted.
    EXPECT_GT(stats.graphics, 40);
    EXPECT_GT(stats.drawCalls, 0);
    EXPECT_LT(stats.drawCalls, stats.graphics);  // batched by atlas
}

// The same interface under OpenGL ES 3.0, the phones' API: distance-field text and sprites.
class GlesWidgetDemoRenderTest : public WidgetDemoRenderTest {
protected:
    // The scene, the steps and the sampling are inherited unchanged, so only the graphics API
    // differs. The tests of the base fixture are not repeated for this one.
    bool UseGles() const override { return true; }
};

TEST_F(GlesWidgetDemoRenderTest, TextAndSpritesDrawUnderOpenGlEs) {
    Step();
    glm::vec2 coin = RectAt("Demo/panel/icons/coin").ScreenCenter();
    glm::vec4 c = At(coin.x + 10, coin.y + 10);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_LT(c.b, 0.4f);
    Rect title = RectAt("Demo/panel/title").ScreenRect();
    int ink = 0;
    for (float y = title.yMin(); y < title.yMax(); y += 1)
        for (float x = title.xMin(); x < title.xMax(); x += 1)
            if (Brightness(At(x, y)) < 0.4f) ++ink;
    EXPECT_GT(ink, 200);
}

} // namespace
