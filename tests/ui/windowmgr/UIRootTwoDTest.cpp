/*
 * Checks the UI root: a canvas for each window type, the camera they share, the canvas a new
 * window is placed on, and the mapping of world points to the UI. Windows come from templates that
 * a case registers first and are built when Instance() asks for them. The last two cases do not
 * create a root themselves and look at single windows instead: the alpha fade, and what a window
 * gets when a control it looks up is absent.
 */
#include "ui/windowmgr/WindowFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/util/Util.h"
#include "ui/UIRootTwoD.h"

namespace {

using UIRootTwoDTest = WindowFixture;

TEST_F(UIRootTwoDTest, WindowsGoOnTheCanvasOfTheirTypeAndAStrayTypeStillShows) {
    UIRootTwoD& root = UIRootTwoD::Create();
    // A second Create hands back the root that exists instead of building another.
    EXPECT_EQ(&UIRootTwoD::Create(), &root);
    // One canvas per layer, drawn in type order.
    for (int i = 0; i + 1 < kWindowTypeCount; ++i)
        EXPECT_LT(root.CanvasOf(static_cast<WindowType>(i))->sortingOrder(),
                  root.CanvasOf(static_cast<WindowType>(i + 1))->sortingOrder());
    ASSERT_NE(root.UICamera, nullptr);
    // The mask has one bit per layer, so this equality demands the UI layer's bit and no other.
    EXPECT_EQ(root.UICamera->cullingMask(), 1u << static_cast<int>(LayerEnums::UI));
    for (int i = 0; i < kWindowTypeCount; ++i) EXPECT_EQ(root.CanvasOf(static_cast<WindowType>(i))->modelCamera(), root.UICamera);
    EXPECT_TRUE(root.UICamera->isInterfaceCamera());

    Register<WinA>([](SXArt::WindowInfo& info) { info.windowType = WindowType::Tips; });
    // A value that has no canvas of its own. The cast compiles, so the fallback to the Normal
    // canvas has to happen at run time, when the window is placed.
    Register<WinB>([](SXArt::WindowInfo& info) { info.windowType = static_cast<WindowType>(9); });
    WinA* tip = WinA::Instance();
    EXPECT_EQ(tip->transform().parent(), &root.tipCanvas->transform());
    EXPECT_EQ(tip->gameObject().layer(), static_cast<int>(LayerEnums::UI));
    WinB* stray = WinB::Instance();
    EXPECT_EQ(stray->transform().parent(), &root.normalCanvas->transform());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "window Win_WinB has window type 9; placed on the Normal canvas"), 1u);
}

TEST_F(UIRootTwoDTest, ASecondRootIsDestroyedAtOnce) {
    UIRootTwoD& root = UIRootTwoD::Create();
    UIRootTwoD& second = scene->CreateObject("another").AddComponent<UIRootTwoD>();
    // The object is only marked for destruction at this point, which is why the reference can
    // still be read.
    EXPECT_TRUE(second.gameObject().IsDestroying());
    EXPECT_EQ(UIRootTwoD::Instance(), &root);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, " UIRoot2D Already Awaked !!! "), 1u);
}

TEST_F(UIRootTwoDTest, AWorldPointMapsOntoTheNormalCanvasOrToZero) {
    UIRootTwoD& root = UIRootTwoD::Create();
    EXPECT_EQ(root.World2UIWorld({1, 2, 3}), glm::vec3(0));  // no scene camera
    engine::GameObject& cameraObject = scene->CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>();
    // Ten units back along z puts the origin in front of the camera and the point at z = -20, used
    // at the end, behind it.
    cameraObject.transform().SetPosition({0, 0, -10});
    // Straight ahead of the camera: the middle of the screen, the canvas's centre.
    const glm::vec3 centre = root.World2UIWorld({0, 0, 0});
    // x and y come out of a floating-point projection, hence the tolerance; z is left unchecked.
    EXPECT_NEAR(centre.x, 0, 1e-2f);
    EXPECT_NEAR(centre.y, 0, 1e-2f);
    EXPECT_EQ(root.World2UIWorld({0, 0, -20}), glm::vec3(0));  // behind the camera
}

TEST_F(UIRootTwoDTest, AlphaWindowsFadeTheirCanvasGroupOnUnscaledTime) {
    // animTime is not set, so the steps below rely on the default length: unfinished after 0.15 s,
    // finished after 0.35 s.
    Register<WinA>([](SXArt::WindowInfo& info) { info.openAnimType = info.closeAnimType = OpenAnimType::ScaleAndAlpha; });
    WinA& window = *WinA::Instance();
    engine::CanvasGroup* group = window.gameObject().GetComponent<engine::CanvasGroup>();
    ASSERT_EQ(window.canvasGroup, group);  // added on creation
    // With the scale at 0, a fade driven by scaled time would stay at alpha 0 and fail the checks
    // after the first steps.
    engine::Time::SetTimeScale(0);
    window.OpenWindow();
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    Tweens(0.15f);
    EXPECT_GT(group->alpha(), 0);
    EXPECT_LT(group->alpha(), 1);
    Tweens(0.2f);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_EQ(window.transform().localScale(), glm::vec3(1));
    // Closed halfway through reopening: the fade of the opening stops with it.
    window.CloseWindow();
    Tweens(0.1f);
    // The close has run for 0.1 s only. Reopening starts the fade again from 0, not from the alpha
    // reached so far.
    window.OpenWindow();
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    Tweens(0.35f);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
}

// A window whose template lacks what its InitCtrl looks up.
class Broken : public BaseWindowWrapper<Broken> {
public:
    engine::Text* mTxtTitle = nullptr;
    engine::Text* mTxtBody = nullptr;

protected:
    void InitCtrl() override {
        mTxtTitle = &Ctrl<engine::Text>("mTxtTitle");
        mTxtBody = &Ctrl<engine::Text>("panel/mTxtBody");
    }
};

TEST_F(UIRootTwoDTest, AMissingControlIsLoggedAndStandsInVisibly) {
    // The builder adds neither a window component nor a WindowInfo, yet Instance() still has to
    // yield a usable window.
    WindowMgr::Instance().RegTemplate("Broken", {"t/Win_Broken", "Win_Broken", [](engine::GameObject& root) {
                                                     // "mTxtTitle" exists but carries no label.
                                                     engine::GameObject& title = engine::GameObject::Create("mTxtTitle");
                                                     title.transform().SetParent(&root.transform(), false);
                                                 }});
    Broken* window = Broken::Instance();
    ASSERT_NE(window, nullptr);
    // The two messages tell the failures apart: an object found without the component adds the
    // type in brackets, while an absent object gives only the path.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Win_Broken: no control mTxtTitle (Text)"), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Win_Broken: no control panel/mTxtBody"), 1u);
    ASSERT_NE(window->mTxtBody, nullptr);
    EXPECT_EQ(window->mTxtBody->text(), "mTxtBody");
    EXPECT_EQ(window->mTxtBody->color(), glm::vec4(1, 0, 1, 1));
    // Missing controls do not keep the window from opening.
    window->OpenWindow();
    EXPECT_TRUE(Broken::IsOpen());
}

} // namespace
