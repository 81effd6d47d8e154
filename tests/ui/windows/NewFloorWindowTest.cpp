/*
 * Opens the new-ball window with a level, a model path and an earning, and follows its two ways
 * out. OK closes it and grants nothing, while More closes it, records the advert type and sends
 * one selection event. The last test follows the model itself, from the pool to the window's
 * turning container and back. The pool and the model templates must exist before a window opens,
 * so SetUp prepares both.
 */
#include "framework/events/UIEvents.h"
#include "game/rewards/RewardsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "framework/pool/ObjectPool.h"
#include "ui/NewFloorWindow.h"

namespace {

// Stand-in ball models under the paths the windows are opened with, authored at another scale
// than the one the window shows them at.
class NewFloorWindowTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        ObjectPool::Instance().Init();
        // Levels 4 and 7 are the ones the tests open, so their two paths need a template.
        for (const char* level : {"04", "07"}) {
            const std::string name = std::string("Ball_A_") + level + "_Normal";
            engine::Resources::RegisterTemplate({"Gyrell/Hero/" + name, name, [](engine::GameObject& go) {
                                                     // A scale of 40 makes the later check for scale 1
                                                     // pass only if showing the model really sets its
                                                     // scale.
                                                     go.transform().SetLocalScale(glm::vec3(40));
                                                 }});
        }
    }
    void TearDown() override {
        // Reverse order of SetUp: the pool goes while the base fixture is still up.
        ObjectPool::DestroyInstance();
        RewardsFixture::TearDown();
    }
};

TEST_F(NewFloorWindowTest, ShowsTheLevelsModelAndEarningThenOkJustCloses) {
    NewFloorWindow& window = *NewFloorWindow::Instance();
    window.OpenWindow(4, "Gyrell/Hero/Ball_A_04_Normal", 1234, false);
    EXPECT_TRUE(NewFloorWindow::IsOpen());
    // 1234 is 1.234 thousand, shown with two decimals.
    EXPECT_EQ(window.mPrice(), "+1.23K");
    EXPECT_EQ(window.ShownModelPath(), "Gyrell/Hero/Ball_A_04_Normal");
    int selected = 0;
    Tansy::EventManager::AddListener<UIEventHeroSelected>(this, [&](const UIEventHeroSelected&) { ++selected; });
    window.OnClickOK();
    EXPECT_FALSE(NewFloorWindow::IsOpen());
    EXPECT_TRUE(window.ShownModelPath().empty());
    EXPECT_EQ(selected, 0);
    // No advert type was recorded, so the OK way out asked for no reward.
    EXPECT_FALSE(DataMgr::Instance()->mLastRewardADType.has_value());
}

TEST_F(NewFloorWindowTest, MoreClaimsOneBallOfTheLevel) {
    NewFloorWindow& window = *NewFloorWindow::Instance();
    window.OpenWindow(7, "Gyrell/Hero/Ball_A_07_Normal", 12.1, false);
    // 12.1 is shown rounded up to 13, not to the nearest whole number.
    EXPECT_EQ(window.mPrice(), "+13");
    std::vector<std::pair<int, int>> selected;
    Tansy::EventManager::AddListener<UIEventHeroSelected>(
        this, [&](const UIEventHeroSelected& e) { selected.emplace_back(e.mLevel, e.mIndex); });
    window.OnClickMore();
    EXPECT_FALSE(NewFloorWindow::IsOpen());
    // Comparing the whole list also catches a second event, which a check of the last one would
    // miss.
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{7, 0}}));
    EXPECT_EQ(DataMgr::Instance()->mLastRewardADType, CommonAdType::CommonAD_MoreBall);
}

// The level's ball is a real pooled model under the model view, drawn on the interface layer,
// turning while the window is open; closing hands it back to the pool.
TEST_F(NewFloorWindowTest, ShowsAPooledTurningModelAndReturnsItOnClose) {
    NewFloorWindow& window = *NewFloorWindow::Instance();
    window.OpenWindow(4, "Gyrell/Hero/Ball_A_04_Normal", 1234, false);
    // This pointer is read again after the window closes, so the view has to outlive the closing;
    // only its model goes away.
    const ModelShowView* view = window.mModelShowView();
    ASSERT_NE(view, nullptr);
    engine::GameObject* model = view->mModel();
    ASSERT_NE(model, nullptr);
    engine::Transform* container = view->mModelShowArtView().mModelRotateContainer;
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(model->transform().parent(), container);
    EXPECT_EQ(model->layer(), 5);
    EXPECT_EQ(model->transform().localScale(), glm::vec3(1));
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(view->mIsFinalSelected());
    const float startY = container->localEulerAngles().y;
    Run(1.0);
    // Asks for a clear turn in either direction within a second, not for an exact speed.
    EXPECT_GT(std::abs(container->localEulerAngles().y - startY), 30.0f);

    const std::string idleName = model->name();
    // Counted before closing, so the return can be checked as exactly one more idle object under
    // that name.
    const std::size_t idleBefore = ObjectPool::Instance().IdleCount(idleName);
    window.OnClickOK();
    EXPECT_EQ(view->mModel(), nullptr);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(model->transform().parent(), ObjectPool::Instance().PoolTrans());
    EXPECT_EQ(ObjectPool::Instance().IdleCount(idleName), idleBefore + 1);

    // Opened again, the same pooled model comes back instead of a new one.
    window.OpenWindow(4, "Gyrell/Hero/Ball_A_04_Normal", 1234, false);
    // Comparing addresses proves reuse; a fresh copy of the same template would differ.
    EXPECT_EQ(window.mModelShowView()->mModel(), model);
}

} // namespace
