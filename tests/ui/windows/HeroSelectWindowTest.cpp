/*
 * Plays the look-picking window through from the advert button to the event that grants the ball.
 * Each of the twelve passes opens it with three looks for level 5, forces the current index,
 * starts the random spin, steps frames until the spin settles, then presses OK and reads what the
 * listener caught. One window instance serves all the passes, so a pass must clear the caught
 * event and run the closing animation before the next opening.
 */
#include "framework/events/UIEvents.h"
#include "game/rewards/RewardsFixture.h"
#include "ui/HeroSelectWindow.h"

#include <optional>
#include <set>

namespace {

using HeroSelectWindowTest = RewardsFixture;

TEST_F(HeroSelectWindowTest, ASpinSettlesOnAnotherLookAndOKGivesTheLevelThatLook) {
    std::optional<UIEventHeroSelected> picked;
    Tansy::EventManager::AddListener<UIEventHeroSelected>(this,
                                                           [&](const UIEventHeroSelected& e) { picked = e; });
    HeroSelectWindow& window = *HeroSelectWindow::Instance();
    // Every start look, several spins each: the final pick is never the look picked before.
    for (int start = 0; start < 3; ++start) {
        for (int spin = 0; spin < 4; ++spin) {
            window.OpenWindow(5, {"Ball_5_A", "Ball_5_B", "Ball_5_C"});
            // Set after opening, so that each look in turn is the one the spin has to leave.
            window.mSelecteIndex = start;
            window.OnClickAD();
            ASSERT_TRUE(window.mStartRandom);
            std::set<int> highlighted;
            // The cap of 180 frames is 3 s, a second above the 2 s minimum checked below, so an
            // endless spin fails instead of hanging the test.
            for (int frame = 0; frame < 180 && window.mStartRandom; ++frame) {
                Frame(1.0 / 60);
                for (const ModelShowView& view : window.mModelShowViews())
                    if (view.mIsSelected()) highlighted.insert(view.mIndex);
            }
            ASSERT_FALSE(window.mStartRandom) << "the spin never settles";
            EXPECT_GE(window.mPassTime, 2.0f);
            EXPECT_NE(window.mSelecteIndex, start);
            EXPECT_GT(highlighted.size(), 1u) << "the highlight did not move";
            const int finalIndex = window.mSelecteIndex;
            EXPECT_TRUE(window.mModelShowViews()[static_cast<std::size_t>(finalIndex)].mIsFinalSelected());
            window.OnClickOK();
            ASSERT_TRUE(picked);
            EXPECT_EQ(picked->mLevel, 5);
            EXPECT_EQ(picked->mIndex, finalIndex);
            // A second OK during the closing animation gives nothing more.
            picked.reset();
            window.OnClickOK();
            EXPECT_FALSE(picked);
            for (int frame = 0; frame < 30; ++frame) Frame(1.0 / 60);
        }
    }
    EXPECT_EQ(DataMgr::Instance()->mLastRewardADType, CommonAdType::CommonAD_HeroSelect);
}

} // namespace
