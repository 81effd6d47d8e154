/*
 * Tests the window manager's rules: hook and event order, the list of open windows, the search for
 * templates, closing by group, camera blocking and the tick. A window is made when it is first
 * asked for, stays hidden until opened, and is then reused, so templates have to be registered
 * before the first call that needs them. Window classes and the manager are two ways to the same
 * state, and the cases mix them freely. Expected lists are compared whole, so an extra or
 * misplaced call fails as surely as a missing one.
 */
#include "ui/windowmgr/WindowFixture.h"

namespace {

using Strings = std::vector<std::string>;
using WindowMgrTest = WindowFixture;

TEST_F(WindowMgrTest, OpeningAndClosingRunTheHooksInOrderAndReuseTheObject) {
    Register<WinA>();
    WinA* window = WinA::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->name(), "Win_WinA");
    // Asking for the instance makes the window but does not show it; InitCtrl is the only hook
    // that has run.
    EXPECT_FALSE(window->Active());
    EXPECT_EQ(HookLog(), Strings{"WinA.InitCtrl"});
    ProbeView view;
    // The window is given the address of a local, so view must outlive it. The case destroys the
    // window before view goes out of scope.
    window->RegLifecyle(&view);
    HookLog().clear();

    window->OpenWindow();
    // The window runs each shared hook before its sub-view does, and OnOpen comes after both are
    // done.
    EXPECT_EQ(HookLog(), (Strings{"WinA.OnPreOpen", "view.OnPreOpen", "WinA.InitMsg", "view.InitMsg", "WinA.OnOpen"}));
    EXPECT_TRUE(window->Active());
    EXPECT_TRUE(WinA::IsOpen());
    HookLog().clear();

    window->CloseWindow();
    // ClearMsg runs before OnPreClose, whereas opening runs OnPreOpen before InitMsg. Messages are
    // thus connected only between the two outer hooks.
    EXPECT_EQ(HookLog(), (Strings{"WinA.ClearMsg", "view.ClearMsg", "WinA.OnPreClose", "view.OnPreClose", "WinA.OnClose"}));
    EXPECT_FALSE(window->Active());
    // Events carry the class name, without the "Win_" of the object's name.
    EXPECT_EQ(events, (Strings{"open WinA", "close WinA"}));

    // Reopened: the same object, and InitCtrl never runs again.
    HookLog().clear();
    WindowMgr::Instance().OpenWindow<WinA>();
    EXPECT_EQ(WinA::Instance(), window);
    EXPECT_EQ(HookLog().front(), "WinA.OnPreOpen");
    EXPECT_EQ(OpenNames(), Strings{"WinA"});

    // Destroying the object runs DestroyUI for the window and its sub-views and forgets it.
    HookLog().clear();
    engine::Destroy(window->gameObject());
    // Destroy only queues the object; the flush carries it out and so triggers DestroyUI.
    scene->FlushDestroys();
    EXPECT_EQ(HookLog(), (Strings{"WinA.DestroyUI", "view.DestroyUI"}));
    // The window was open when destroyed, so the list drops it without a CloseWindow call.
    EXPECT_TRUE(OpenNames().empty());
}

TEST_F(WindowMgrTest, TheOpenListKeepsOpeningOrderAndSecondCallsOnlyWarn) {
    Register<WinA>();
    Register<WinB>();
    Register<WinC>();
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<WinB>();
    mgr.OpenWindow<WinA>();
    mgr.OpenWindow<WinC>();
    // A is already open: the call warns, leaves A in its place in the list and sends no second
    // event, as the events check below confirms.
    mgr.OpenWindow<WinA>();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "open window is open WinA"), 1u);
    mgr.CloseWindow<WinA>();
    EXPECT_EQ(OpenNames(), (Strings{"WinB", "WinC"}));
    mgr.CloseWindow<WinA>();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "close win while not open: WinA"), 1u);
    EXPECT_EQ(events, (Strings{"open WinB", "open WinA", "open WinC", "close WinA"}));
    // The window opened last is the last of its siblings, so it is drawn on top.
    engine::GameObject& canvas = scene->CreateObject("canvas");
    // The casts give both pointers the same type, which the braced list needs. B becomes child 0
    // and C child 1.
    for (BaseWindow* w : {static_cast<BaseWindow*>(WinB::Instance()), static_cast<BaseWindow*>(WinC::Instance())})
        w->transform().SetParent(&canvas.transform(), false);
    mgr.CloseWindow<WinB>();
    mgr.OpenWindow<WinB>();
    // Reopening moved B from child 0 to child 1, behind C.
    EXPECT_EQ(canvas.transform().GetChild(1), &WinB::Instance()->transform());
}

TEST_F(WindowMgrTest, AWindowWithoutATemplateIsLoggedOnceAndNeverCrashes) {
    WindowMgr& mgr = WindowMgr::Instance();
    EXPECT_EQ(WinMissing::Instance(), nullptr);
    mgr.OpenWindow<WinMissing>();
    mgr.CloseWindow<WinMissing>();
    // Instance, OpenWindow and CloseWindow all fail to get the window. The missing resource is
    // reported the first time only, while open and close each add the second message, hence 1 and
    // 2.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "无法获得窗口WinMissing资源！"), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "open window fail window is null WinMissing"), 2u);
    EXPECT_FALSE(WinMissing::IsOpen());
    EXPECT_TRUE(OpenNames().empty());
    EXPECT_TRUE(events.empty());

    // Without a window manager there is no window at all, and nothing is made.
    WindowMgr::DestroyInstance();
    // Asking for a window does not bring the destroyed manager back, as the next line checks.
    EXPECT_EQ(WinA::Instance(), nullptr);
    EXPECT_FALSE(WindowMgr::HasInstance());
}

TEST_F(WindowMgrTest, ClosingAWindowNeverMadeMakesItClosed) {
    Register<WinA>();
    // The manager makes the window in order to close it, so the call warns but leaves a hidden
    // window in the cache.
    WindowMgr::Instance().CloseWindow<WinA>();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "close win while not open: WinA"), 1u);
    ASSERT_NE(WindowMgr::Instance().FindWindow("WinA"), nullptr);
    EXPECT_FALSE(WinA::Instance()->Active());
}

TEST_F(WindowMgrTest, TemplatesComeFromTheRegistryThenTheUIPathThenTheUIFolder) {
    // The first registration of a name wins.
    WindowMgr& mgr = WindowMgr::Instance();
    Register<WinA>([](SXArt::WindowInfo& info) { info.group = 7; });
    Register<WinA>([](SXArt::WindowInfo& info) { info.group = 8; });
    EXPECT_EQ(WinA::Instance()->windowInfo().group, 7);

    // Launcher templates are registered under their names without "Win_".
    const engine::ObjectTemplate launcherTemplate{"x/Win_WinB", "Win_WinB", [](engine::GameObject& root) {
                                                      root.AddComponent<SXArt::WindowInfo>().group = 3;
                                                  }};
    // The null entry ends the list; no length is passed.
    const engine::ObjectTemplate* launcherTemplates[] = {&launcherTemplate, nullptr};
    RegWindowTemplates(launcherTemplates);
    // Its template has no window component: the manager adds one and initialises it.
    ASSERT_NE(WinB::Instance(), nullptr);
    EXPECT_EQ(WinB::Instance()->windowInfo().group, 3);
    // Exactly one, although the manager added the component itself and Instance() has been called
    // more than once.
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "WinB.InitCtrl"), 1);

    // Resource templates are found by path: the UI path "Proj/UI" registered below, a slash and
    // "Win_WinC" make this key.
    engine::Resources::RegisterTemplate({"Proj/UI/Win_WinC", "fromPath", [](engine::GameObject& root) {
                                             root.AddComponent<SXArt::WindowInfo>().group = 4;
                                         }});
    // Found without registering a path, since the "ui" folder is searched as well.
    engine::Resources::RegisterTemplate({"ui/Win_WinMissing", "fromUiFolder", [](engine::GameObject& root) {
                                             root.AddComponent<SXArt::WindowInfo>().group = 5;
                                         }});
    mgr.RegUIPath("Proj/UI");
    ASSERT_NE(WinC::Instance(), nullptr);
    EXPECT_EQ(WinC::Instance()->windowInfo().group, 4);
    // The object is named after its window, not "fromPath" as the template says.
    EXPECT_EQ(WinC::Instance()->name(), "Win_WinC");
    ASSERT_NE(WinMissing::Instance(), nullptr);
    EXPECT_EQ(WinMissing::Instance()->windowInfo().group, 5);
    // The fixture's SetUp and TearDown do not make this call, so the case removes its resource
    // templates itself.
    engine::Resources::ClearTemplates();
}

TEST_F(WindowMgrTest, OpeningAWindowClosesTheOpenOnesOfItsGroupOnly) {
    Register<WinA>([](SXArt::WindowInfo& info) {
        info.group = 2;
        // Gives A a closing animation, so that leaving the open list and disappearing from the
        // screen happen at different times.
        info.closeAnimType = OpenAnimType::Scale;
    });
    Register<WinB>([](SXArt::WindowInfo& info) { info.group = 2; });
    Register<WinC>();
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<WinC>();
    mgr.OpenWindow<WinA>();
    mgr.OpenWindow<WinB>();
    // A left the list as soon as B opened, even though it is still animating.
    EXPECT_EQ(OpenNames(), (Strings{"WinC", "WinB"}));
    // The old member of the group is closed before the new one is announced: "close WinA" precedes
    // "open WinB".
    EXPECT_EQ(events, (Strings{"open WinC", "open WinA", "close WinA", "open WinB"}));
    // A closes with its own animation: still shown until it ends.
    EXPECT_TRUE(WinA::Instance()->Active());
    Tweens(0.35f);
    EXPECT_FALSE(WinA::Instance()->Active());
    // Group 0 windows never close each other.
    Register<WinMissing>();
    mgr.OpenWindow<WinMissing>();
    // Neither window sets a group, so both have the default 0 and stay open side by side.
    EXPECT_TRUE(WinC::IsOpen());
}

TEST_F(WindowMgrTest, AnOpenWindowBlocksTheCameraUnlessItsInfoSaysOtherwise) {
    Register<WinA>();
    Register<WinB>([](SXArt::WindowInfo& info) {
        info.mBlockCtrl = false;
        info.openAnimType = OpenAnimType::Alpha;
    });
    WindowMgr& mgr = WindowMgr::Instance();
    EXPECT_FALSE(mgr.mBlockCtrl());
    mgr.OpenWindow<WinB>();
    EXPECT_FALSE(mgr.mBlockCtrl());
    mgr.OpenWindow<WinA>();
    EXPECT_TRUE(mgr.mBlockCtrl());
    mgr.CloseWindow<WinA>();
    // B is still open, but its mBlockCtrl is false, so it does not count once A has gone.
    EXPECT_FALSE(mgr.mBlockCtrl());
}

TEST_F(WindowMgrTest, TheTickReachesOpenWindowsOnlyAndSurvivesWindowsClosingEachOther) {
    Register<WinA>();
    Register<WinB>();
    Register<WinC>();
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<WinA>();
    mgr.OpenWindow<WinB>();
    WinC::Instance();  // made, closed
    // A's tick closes B and opens C: B is not ticked after it closed; C starts next tick.
    WinA::Instance()->onTick = [&] {
        // The checks make the callback do nothing on the second tick, when B is already closed and
        // C already open.
        if (WinB::IsOpen()) mgr.CloseWindow<WinB>();
        if (!WinC::IsOpen()) mgr.OpenWindow<WinC>();
    };
    // The set of open windows changes during this call: B leaves it and C joins while A is being
    // ticked.
    mgr.LogicUpdate();
    EXPECT_EQ(WinA::Instance()->ticks, 1);
    EXPECT_EQ(WinB::Instance()->ticks, 0);
    EXPECT_EQ(WinC::Instance()->ticks, 0);
    mgr.LogicUpdate();
    EXPECT_EQ(WinA::Instance()->ticks, 2);
    // C missed the tick that opened it, so it has 1 where A has 2.
    EXPECT_EQ(WinC::Instance()->ticks, 1);

    // Clear forgets the cache; the objects stay.
    mgr.Clear();
    EXPECT_TRUE(OpenNames().empty());
    EXPECT_EQ(mgr.FindWindow("WinA"), nullptr);
    // The scene knows the object as "Win_WinA", while the cache used the key "WinA".
    EXPECT_NE(scene->Find("Win_WinA"), nullptr);
}

} // namespace
