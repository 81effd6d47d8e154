/*
 * Gives the window tests a clean world for each case and windows that write down what happens to
 * them. A case registers templates with Register, opens and closes windows through their class or
 * the manager, and then compares HookLog for the hooks, events for the open and close broadcasts,
 * and capture for the log. The manager, event bus, tween pool and hook log live outside the
 * fixture object, so SetUp clears them before a case can see what an earlier one left.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "framework/events/AppEvents.h"
#include "framework/events/EventManager.h"
#include "ui/BaseWindow.h"
#include "ui/IUILifecyle.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every hook of every test window, in call order: "Probe.OnPreOpen", "view.InitMsg", ...
inline std::vector<std::string>& HookLog() {
    // A static inside an inline function is one object for the whole program, so all test files
    // that include this header share the log.
    static std::vector<std::string> log;
    return log;
}

// A window that records its hooks; each test class is a window of its own name.
template <class Self>
class ProbeWindow : public BaseWindowWrapper<Self> {
public:
    int ticks = 0;
    std::function<void()> onTick;
    void LogicUpdate() override {
        // Counted before the callback, so a tick in which the callback opens or closes windows is
        // still counted.
        ++ticks;
        // Calling an empty std::function throws, and a window has no callback until a case sets
        // one.
        if (onTick) onTick();
    }
    bool Active() const { return this->gameObject().activeSelf(); }

protected:
    // The base class depends on Self, so WindowName is found only through this->. For WinA and
    // "OnOpen" the entry is "WinA.OnOpen".
    void Note(const char* hook) { HookLog().push_back(this->WindowName() + "." + hook); }
    void InitCtrl() override { Note("InitCtrl"); }
    void OnPreOpen() override { Note("OnPreOpen"); }
    void OnOpen() override { Note("OnOpen"); }
    void InitMsg() override { Note("InitMsg"); }
    void ClearMsg() override { Note("ClearMsg"); }
    void OnPreClose() override { Note("OnPreClose"); }
    void OnClose() override { Note("OnClose"); }
    void DestroyUI() override { Note("DestroyUI"); }
};
class WinA : public ProbeWindow<WinA> {};
class WinB : public ProbeWindow<WinB> {};
class WinC : public ProbeWindow<WinC> {};
// Nothing in the class makes it missing; a case decides that by supplying a template or not.
class WinMissing : public ProbeWindow<WinMissing> {};

// Stands for a sub-view attached with RegLifecyle. It writes to the same log as the windows, under
// the fixed prefix "view.", so a test can check how the two sets of hooks interleave.
struct ProbeView : IUILifecyle {
    void OnPreOpen() override { HookLog().push_back("view.OnPreOpen"); }
    void InitMsg() override { HookLog().push_back("view.InitMsg"); }
    void ClearMsg() override { HookLog().push_back("view.ClearMsg"); }
    void OnPreClose() override { HookLog().push_back("view.OnPreClose"); }
    void DestroyUI() override { HookLog().push_back("view.DestroyUI"); }
};

// A fresh scene, bus, tween pool and window manager per case; templates registered by the
// case with the WindowInfo it needs.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        engine::TweenManager::Instance().Reset();
        Tansy::EventManager::Clear();
        WindowMgr::DestroyInstance();
        // Cleared after the old manager is destroyed, so hooks recorded during that step are
        // dropped as well.
        HookLog().clear();
        scene = std::make_unique<engine::Scene>();
        // Added after the Clear above, which would remove them. The lambdas capture this, so they
        // must not outlive the fixture; TearDown clears the bus for that reason.
        Tansy::EventManager::AddListener<LGEventOpenWindow>(
            this, [this](const LGEventOpenWindow& e) { events.push_back("open " + e.mName); });
        Tansy::EventManager::AddListener<LGEventCloseWindow>(
            this, [this](const LGEventCloseWindow& e) { events.push_back("close " + e.mName); });
    }
    void TearDown() override {
        // Destroying a window makes the manager forget it, so the scene goes first, while the
        // manager still exists.
        scene.reset();
        WindowMgr::DestroyInstance();
        engine::TweenManager::Instance().Reset();
        Tansy::EventManager::Clear();
        // Cases may freeze the game with a scale of 0, which must not carry over to later tests.
        engine::Time::SetTimeScale(1);
    }

    // Registers a template for window class T whose WindowInfo is set by `info`.
    template <class T>
    void Register(std::function<void(SXArt::WindowInfo&)> info = {}, bool withWindow = true) {
        const std::string& name = WindowClassOf<T>().name;
        // The builder runs later, when the window is made, so it keeps its own copies of info and
        // withWindow. For WinA the template is stored under "WinA" with the path "test/Win_WinA"
        // and the object name "Win_WinA".
        WindowMgr::Instance().RegTemplate(name, {"test/Win_" + name, "Win_" + name, [info, withWindow](engine::GameObject& root) {
                                                     SXArt::WindowInfo& wi = root.AddComponent<SXArt::WindowInfo>();
                                                     if (info) info(wi);
                                                     // Added after the WindowInfo is filled in, so the
                                                     // settings are in place when the window component
                                                     // arrives.
                                                     if (withWindow) root.AddComponent<T>();
                                                 }});
    }
    // Advances the tweens by `seconds` of real time in steps of 0.05 s.
    static void Tweens(float seconds) {
        // The 1e-4 margin absorbs rounding in t, so 0.15 gives three steps and not four. Other
        // lengths are rounded up: 0.12 also gives three. The scaled delta is 0, so only tweens on
        // unscaled time move.
        for (float t = 0; t + 1e-4f < seconds; t += 0.05f) engine::TweenManager::Instance().Advance(0, 0.05f);
    }
    static const std::vector<std::string>& OpenNames() { return WindowMgr::Instance().mOpenWinNames(); }

    std::unique_ptr<engine::Scene> scene;
    std::vector<std::string> events;
    // A member, so it exists before SetUp runs and covers the whole case.
    engine::LogCapture capture;
};
