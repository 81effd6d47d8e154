/*
 * Drives the one shared FlyRewardWindow through opening, claiming and closing, and reads the
 * outcome from the wallet, the buffs, the first world's roster and the side buttons held by
 * FlyMgr. OpenWindow sets the texts and the reward for a kind, OnClickSumit grants it, and
 * OnClickClose gives it up, normally in exchange for a side button. The fixture records the events
 * that claims send, so a test can tell one grant from two.
 */
#include "framework/events/CurrencyEvents.h"
#include "framework/events/UIEvents.h"
#include "game/model/ModelFixture.h"
#include "game/rewards/FlyMgr.h"
#include "ui/FlyRewardWindow.h"

#include <algorithm>
#include <vector>

namespace model_test {
namespace {

// The offer window of the flying reward: its texts per kind, the claim through the kind's
// reward action, and the side button it leaves when closed.
class FlyRewardWindowTest : public ModelTest {
protected:
    // The base fixture goes first, so the model is up before FlyMgr and the roster are built on
    // it. The listeners only record, so the roster still answers the two ball events itself.
    void SetUp() override {
        ModelTest::SetUp();
        FlyMgr::Create();
        CreateRoster();
        Tansy::EventManager::AddListener<LGCoinFly>(this, [this](const LGCoinFly& e) { coinFlights.push_back(e.mCount); });
        Tansy::EventManager::AddListener<UIEventSummonHeroByAD>(this, [this](const UIEventSummonHeroByAD&) { ++summons; });
        Tansy::EventManager::AddListener<UIEventSpecialHeroByAD>(this, [this](const UIEventSpecialHeroByAD&) { ++specials; });
    }
    // Runs in the reverse order, so FlyMgr goes while the model still stands. IsEnabled is static
    // and outlives the instance; clearing it keeps one test from handing it to the next.
    void TearDown() override {
        FlyMgr::DestroyInstance();
        FlyMgr::IsEnabled = false;
        ModelTest::TearDown();
    }
    FlyRewardWindow& Window() { return *FlyRewardWindow::Instance(); }
    FlyBtnLogic& Button(FlyRewardType type) { return FlyMgr::Instance()->FlyBtn(type); }

    // One entry per coin flight, holding its count, so a comparison checks both the number of
    // flights and their size.
    std::vector<int> coinFlights;
    int summons = 0;
    int specials = 0;
};

TEST_F(FlyRewardWindowTest, EachKindShowsItsTitleTextAndIcon) {
    struct Case {
        FlyRewardType type;
        const char* title;
        const char* desc;  // shown instead of the amount, except for Coin
        const char* icon;
    };
    const Case cases[] = {
        {FlyRewardType::AddHero, "Add", "Add 1 Level Ball!", "Sprite_FLY_AddRunner"},
        {FlyRewardType::AutoCollect, "Auto Collect", "Auto Collect For 60 Secs!", "Sprite_FLY_AutoCollect"},
        {FlyRewardType::Boost, "Boost", "SPEED UP FOR 60 SEC!", "Sprite_FLY_Boost"},
        {FlyRewardType::Coin, "Free Cash", "", "Sprite_FLY_Coin"},
        {FlyRewardType::Profit, "PROFIT", "PROFIT X2 For 60 SEC!", "Sprite_FLY_profit"},
        {FlyRewardType::SpecialHero, "SpecialHeroTitle", "SpecialHeroDesc", "Sprite_FLY_SpecialHero"},
    };
    // All kinds share one window, so each opening also has to replace the texts, the icon and the
    // amount's visibility left by the kind before.
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        Window().OpenWindow(c.type);
        EXPECT_TRUE(FlyRewardWindow::IsOpen());
        EXPECT_EQ(Window().txtTitle(), c.title);
        EXPECT_EQ(Window().txtDesc(), c.desc);
        EXPECT_EQ(Window().txtRewardShown(), c.type == FlyRewardType::Coin);
        EXPECT_EQ(Window().imgIconName(), c.icon);
        Window().OnClickClose();
    }
    // The special ball's offer: twice what all balls of the world earn together.
    Window().OpenWindow(FlyRewardType::SpecialHero);
    // If the balls earn 50 together, the offer is 100. The amount text is filled in with its plus
    // sign even though this kind keeps it hidden.
    EXPECT_DOUBLE_EQ(Window().reward, 2 * World(1).TotalUnitPrice());
    EXPECT_EQ(Window().txtReward().front(), '+');
}

TEST_F(FlyRewardWindowTest, EveryOpeningDrawsANewCoinAmountWithinOneAndAHalfMinutesOfIncome) {
    const double income = FactoryMgr::Instance().IncomeBasePerSec();
    ASSERT_GT(income, 0);
    std::vector<double> amounts;
    for (int i = 0; i < 50; ++i) {
        Window().OpenWindow(FlyRewardType::Coin);
        // The bounds are widened by a millionth to absorb rounding. With an income of 2 per
        // second, each offer lies between 120 and 180.
        EXPECT_GE(Window().reward, 60 * income * (1 - 1e-6));
        EXPECT_LE(Window().reward, 90 * income * (1 + 1e-6));
        amounts.push_back(Window().reward);
        Window().OnClickClose();
    }
    std::sort(amounts.begin(), amounts.end());
    // The permitted range is 30 seconds of income wide. Asking for a spread above 10 over 50 draws
    // rules out a fixed offer without depending on particular random values.
    EXPECT_GT(amounts.back() - amounts.front(), 10 * income);
}

TEST_F(FlyRewardWindowTest, AClaimGrantsTheKindThroughItsRewardActionAndTakesTheSideButton) {
    struct Case {
        FlyRewardType type;
        CommonAdType action;
    };
    const Case cases[] = {
        {FlyRewardType::AddHero, CommonAdType::CommonAD_Fly_AddHero},
        {FlyRewardType::AutoCollect, CommonAdType::CommonAD_Fly_AutoCollect},
        {FlyRewardType::Boost, CommonAdType::CommonAD_Fly_Boost},
        {FlyRewardType::Coin, CommonAdType::CommonAD_Fly_Coin},
        {FlyRewardType::Profit, CommonAdType::CommonAD_Fly_Profit},
        {FlyRewardType::SpecialHero, CommonAdType::CommonAD_Fly_Special},
    };
    BufferMgr& buffs = *BufferMgr::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        // Opened beforehand so that a hidden button after the claim proves that the claim took it
        // away.
        FlyMgr::Instance()->OpenFlyBtn(c.type);
        const double coinsBefore = Coins().mCoin();
        Window().OpenWindow(c.type);
        const double offer = Window().reward;
        Window().OnClickSumit();
        EXPECT_FALSE(FlyRewardWindow::IsOpen());
        EXPECT_EQ(DataMgr::Instance()->mLastRewardADType, c.action);
        EXPECT_FALSE(Button(c.type).IsShowFlyBtn());
        if (c.type == FlyRewardType::Coin) {
            EXPECT_DOUBLE_EQ(Coins().mCoin() - coinsBefore, offer);
            // The list is not emptied between kinds, so a single 20 also shows that AddHero,
            // AutoCollect and Boost, claimed earlier in the loop, sent no coins flying.
            EXPECT_EQ(coinFlights, std::vector<int>{20});
        }
    }
    // Checked after all six claims, so a count of one also means that no other kind raised the
    // same event.
    EXPECT_EQ(summons, 1);
    EXPECT_EQ(specials, 1);
    EXPECT_TRUE(buffs.AutoCollectOpen());
    EXPECT_TRUE(buffs.BoostOpen());
    EXPECT_TRUE(buffs.ProfitOpen());
    EXPECT_EQ(buffs.QueryProfitMultiTime(), 60);
    // The roster answered the two ball rewards: a ball of the highest level and the special ball.
    EXPECT_EQ(World(1).mHeroNum(), 3);
    EXPECT_NE(World(1).mSpecialHero(), nullptr);
    EXPECT_EQ(capture.Count("OnAdClick"), 6u);
}

TEST_F(FlyRewardWindowTest, ClosingLeavesTheSideButtonExceptForAnAddHeroWithoutAPlace) {
    // No side button was opened beforehand here, so the one found afterwards comes from the close
    // itself.
    Window().OpenWindow(FlyRewardType::Coin);
    Window().OnClickClose();
    EXPECT_FALSE(FlyRewardWindow::IsOpen());
    EXPECT_TRUE(Button(FlyRewardType::Coin).IsShowFlyBtn());
    const double coins = Coins().mCoin();
    Window().OnClickSumit();  // a closed window grants nothing
    EXPECT_EQ(Coins().mCoin(), coins);

    while (World(1).CanADSummonUp().mSuccess) World(1).OnSuccessUpSummon(1, false);
    // The loop above has summoned until the world takes no more balls. Closing now finds the kind
    // disabled, logs that once and leaves no button behind.
    Window().OpenWindow(FlyRewardType::AddHero);
    Window().OnClickClose();
    EXPECT_FALSE(Button(FlyRewardType::AddHero).IsShowFlyBtn());
    EXPECT_EQ(capture.Count("FlyMgr IsFlyTypeEnable false AddHero"), 1u);
}

} // namespace
} // namespace model_test
