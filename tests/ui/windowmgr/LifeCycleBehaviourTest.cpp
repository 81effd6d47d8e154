/*
 * Records the hook calls of a small LifeCycleBehaviour subclass and compares them with what
 * CallInit, the first scene update, Show and Hide should cause. One test drives the whole
 * sequence, so each expectation depends on the calls before it.
 */
#include "ui/windowmgr/WindowFixture.h"

#include "ui/LifeCycleBehaviour.h"

namespace {

class Panel : public LifeCycleBehaviour {
public:
    std::vector<std::string> calls;

protected:
    void OnInit() override { calls.push_back("init"); }
    void OnShow() override { calls.push_back("show"); }
    void OnHide() override { calls.push_back("hide"); }
};

using LifeCycleBehaviourTest = WindowFixture;

TEST_F(LifeCycleBehaviourTest, InitOnceShowOnFirstFrameAndShowAgainWarns) {
    Panel& panel = scene->CreateObject("panel").AddComponent<Panel>();
    panel.CallInit();
    scene->StartAndUpdate();
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"init", "show"}));
    EXPECT_TRUE(panel.mIsShow);
    // The panel is already visible here. The call logs the warning but still runs OnShow, which is
    // the second "show" in the final list.
    panel.Show();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "BaseSceneUI panel Show Again"), 1u);
    panel.Hide();
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_FALSE(panel.mIsShow);
    // After a Hide this is an ordinary show, so the warning count below stays at 1.
    panel.Show();
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"init", "show", "show", "hide", "show"}));
    EXPECT_EQ(capture.CountContaining("Show Again"), 1u);
}

} // namespace
