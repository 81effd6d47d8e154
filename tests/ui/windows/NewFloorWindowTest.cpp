#include "framework/events/UIEvents.h"
#include "game/rewards/RewardsFixture.h"
#include "ui/NewFloorWindow.h"

namespace {

using NewFloorWindowTest = RewardsFixture;

TEST_F(NewFloorWindowTest, ShowsTheLevelsModelAndEarningThenOkJustCloses) {
    NewFloorWindow& window = *NewFloorWindow::Instance();
    window.OpenWindow(4, "Gyrell/Hero/Ball_A_04_Normal", 1234, false);
    EXPECT_TRUE(NewFloorWindow::IsOpen());
    EXPECT_EQ(window.mPrice(), "+1.23K");
    EXPECT_EQ(window.ShownModelPath(), "Gyrell/Hero/Ball_A_04_Normal");
    int selected = 0;
    Tansy::EventManager::AddListener<UIEventHeroSelected>(this, [&](const UIEventHeroSelected&) { ++selected; });
    window.OnClickOK();
    EXPECT_FALSE(NewFloorWindow::IsOpen());
    EXPECT_TRUE(window.ShownModelPath().empty());
    EXPECT_EQ(selected, 0);
    EXPECT_FALSE(DataMgr::Instance()->mLastRewardADType.has_value());
}

TEST_F(NewFloorWindowTest, MoreClaimsOneBallOfTheLevel) {
    NewFloorWindow& window = *NewFloorWindow::Instance();
    window.OpenWindow(7, "Gyrell/Hero/Ball_A_07_Normal", 12.1, false);
    EXPECT_EQ(window.mPrice(), "+13");
    std::vector<std::pair<int, int>> selected;
    Tansy::EventManager::AddListener<UIEventHeroSelected>(
        this, [&](const UIEventHeroSelected& e) { selected.emplace_back(e.mLevel, e.mIndex); });
    window.OnClickMore();
    EXPECT_FALSE(NewFloorWindow::IsOpen());
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{7, 0}}));
    EXPECT_EQ(DataMgr::Instance()->mLastRewardADType, CommonAdType::CommonAD_MoreBall);
}

} // namespace
