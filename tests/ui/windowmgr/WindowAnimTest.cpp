/*
 * Checks what a window shows while it opens and closes, and when its hooks fire relative to the
 * animation. Each case registers a template with the animation types it needs, opens or closes the
 * window, and moves the tweens on by hand with Tweens, so nothing depends on the wall clock.
 * Results are read from the transform, from HookLog and from the active flag of the window's
 * object.
 */
#include "ui/windowmgr/WindowFixture.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;
using WindowAnimTest = WindowFixture;

// True if the hook was recorded since the log was last cleared; order and repeats do not matter.
bool Logged(const std::string& hook) { return std::find(HookLog().begin(), HookLog().end(), hook) != HookLog().end(); }

struct AnimCase {
    OpenAnimType type;
    // What the window's transform shows at the start, halfway and at the end of opening.
    glm::vec3 (*probe)(const engine::Transform&);
    // Values for opening. Closing is expected to run the same way back and end at openStart.
    glm::vec3 openStart, openEnd;
};

// Plain functions with the signature of AnimCase::probe, so that a table row can name the part of
// the transform its animation moves.
glm::vec3 Scale(const engine::Transform& t) { return t.localScale(); }
glm::vec3 Position(const engine::Transform& t) { return t.localPosition(); }

TEST_F(WindowAnimTest, OpenAndCloseAnimationsRunOnUnscaledTimeAndEndInTheHooks) {
    const AnimCase cases[] = {
        {OpenAnimType::Scale, Scale, glm::vec3(0), glm::vec3(1)},
        {OpenAnimType::Position, Position, glm::vec3(0, -500, 0), glm::vec3(10, 20, 0)},
    };
    engine::Time::SetTimeScale(0);  // a paused game still animates its windows
    for (const AnimCase& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        // Run again for each row to get a new manager: the first registration of a name wins, so
        // WinA could not otherwise be registered with another animation.
        SetUp();
        // SetUp resets the clock and TearDown puts the scale back to 1, so each row has to freeze
        // the game again.
        engine::Time::SetTimeScale(0);
        // Capturing c by reference works because Instance() below runs the builder within the same
        // pass of the loop.
        Register<WinA>([&](SXArt::WindowInfo& info) {
            info.openAnimType = info.closeAnimType = c.type;
            info.animTime = 0.3f;
            info.defaultPos = {0, -500, 0};
            info.openPos = {10, 20, 0};
        });
        WinA& window = *WinA::Instance();
        window.OpenWindow();
        EXPECT_EQ(c.probe(window.transform()), c.openStart);
        EXPECT_TRUE(window.Active());
        // Three steps of 0.05 s, half of the 0.3 s animation.
        Tweens(0.15f);
        const glm::vec3 mid = c.probe(window.transform());
        EXPECT_NE(mid, c.openStart);
        EXPECT_NE(mid, c.openEnd);
        EXPECT_FALSE(Logged("WinA.OnOpen"));
        // Brings the total to 0.35 s, one step past the end, so rounding cannot leave the tween
        // unfinished.
        Tweens(0.2f);
        EXPECT_EQ(c.probe(window.transform()), c.openEnd);
        EXPECT_TRUE(Logged("WinA.OnOpen"));

        window.CloseWindow();
        // The window counts as closed at once, but its object stays active until the animation has
        // ended.
        EXPECT_FALSE(WinA::IsOpen());
        EXPECT_TRUE(window.Active());
        Tweens(0.35f);
        EXPECT_EQ(c.probe(window.transform()), c.openStart);
        EXPECT_TRUE(Logged("WinA.OnClose"));
        EXPECT_FALSE(window.Active());
        // The framework calls TearDown once more after the body. That is harmless, as resetting an
        // empty scene pointer does nothing.
        TearDown();
    }
}

TEST_F(WindowAnimTest, AWindowClosedWhileOpeningNeverGetsOnOpen) {
    Register<WinA>([](SXArt::WindowInfo& info) { info.openAnimType = OpenAnimType::Scale; });
    WinA& window = *WinA::Instance();
    window.OpenWindow();
    Tweens(0.1f);
    window.CloseWindow();  // no close animation: closed at once
    // Long enough for the opening to have finished; had its tween survived the close, OnOpen would
    // be in the log by now.
    Tweens(0.5f);
    EXPECT_FALSE(Logged("WinA.OnOpen"));
    EXPECT_TRUE(Logged("WinA.OnClose"));
    EXPECT_FALSE(window.Active());
}

TEST_F(WindowAnimTest, AScaleWindowReopenedDuringItsClosingStartsAgainFromZero) {
    Register<WinA>([](SXArt::WindowInfo& info) { info.openAnimType = info.closeAnimType = OpenAnimType::Scale; });
    WinA& window = *WinA::Instance();
    window.OpenWindow();
    Tweens(0.35f);
    window.CloseWindow();
    Tweens(0.1f);
    // Drops the hooks of the first opening and the interrupted close, so the exact comparison
    // below sees the reopening alone.
    HookLog().clear();
    window.OpenWindow();
    EXPECT_EQ(window.transform().localScale(), glm::vec3(0));
    Tweens(0.5f);
    // The killed close tween never deactivates the window nor calls OnClose.
    EXPECT_EQ(HookLog(), (Strings{"WinA.OnPreOpen", "WinA.InitMsg", "WinA.OnOpen"}));
    EXPECT_EQ(window.transform().localScale(), glm::vec3(1));
    EXPECT_TRUE(window.Active());
}

TEST_F(WindowAnimTest, TheWindowBlocksFromTheFirstFrameOfOpeningToTheFirstOfClosing) {
    Register<WinA>([](SXArt::WindowInfo& info) { info.openAnimType = info.closeAnimType = OpenAnimType::Scale; });
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<WinA>();
    EXPECT_TRUE(mgr.mBlockCtrl());
    Tweens(0.35f);
    mgr.CloseWindow<WinA>();
    // Blocking ends when the close begins, although the next line shows that the window is still
    // visible.
    EXPECT_FALSE(mgr.mBlockCtrl());
    EXPECT_TRUE(WinA::Instance()->Active());
}

TEST_F(WindowAnimTest, CustomAnimationsAreNotImplementedAndShowAtOnce) {
    Register<WinA>([](SXArt::WindowInfo& info) { info.openAnimType = info.closeAnimType = OpenAnimType::Custom; });
    WinA& window = *WinA::Instance();
    window.OpenWindow();
    EXPECT_TRUE(Logged("WinA.OnOpen"));
    window.CloseWindow();
    EXPECT_TRUE(Logged("WinA.OnClose"));
    // One message from opening and one from closing.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "未实现"), 2u);
    // A value outside the enumeration shows and hides without animation.
    Register<WinB>([](SXArt::WindowInfo& info) { info.openAnimType = static_cast<OpenAnimType>(42); });
    WinB::Instance()->OpenWindow();
    EXPECT_TRUE(Logged("WinB.OnOpen"));
}

} // namespace
