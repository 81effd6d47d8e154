#include "framework/events/BoostEvents.h"
#include "game/model/ModelFixture.h"
#include "game/rewards/FlyMgr.h"

#include <set>
#include <vector>

namespace model_test {
namespace {

// The flying-reward schedule and side buttons over the small model: the manager exists
// before the roster, as the launcher makes them, so the roster hands it the add-ball check.
class FlyMgrTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        FlyMgr::Create();
        CreateRoster();
        Tansy::EventManager::AddListener<LGEventShowFlyReward>(this, [this](const LGEventShowFlyReward&) { ++shown; });
        Tansy::EventManager::AddListener<LGEventShowFlyBtn>(this, [this](const LGEventShowFlyBtn& e) {
            buttonEvents.push_back(ToString(e.mFlyRewardType) + (e.mIsOpen ? " open" : " close"));
        });
    }
    void TearDown() override {
        FlyMgr::DestroyInstance();
        FlyMgr::IsEnabled = false;
        ModelTest::TearDown();
    }
    FlyMgr& Fly() { return *FlyMgr::Instance(); }
    // `seconds` of frames of 0.25 s (exact in binary), the buffs and the manager ticked in
    // each as the launcher ticks them.
    void Tick(double seconds) {
        for (int frames = static_cast<int>(seconds / 0.25 + 0.5); frames > 0; --frames) {
            Frame(0.25);
            BufferMgr::Instance()->LogicUpdate();
            Fly().LogicUpdate();
        }
    }
    // Summons until the current world has no free place.
    void FillWorld() {
        while (World(1).CanADSummonUp().mSuccess) World(1).OnSuccessUpSummon(1, false);
    }

    int shown = 0;
    std::vector<std::string> buttonEvents;
};

TEST_F(FlyMgrTest, AFlyerComesAMinuteAfterStartAndAMinuteAfterThePreviousLeft) {
    EXPECT_TRUE(FlyMgr::IsEnabled);
    Tick(59.75);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(Fly().IsShowFly());
    Tick(0.25);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Fly().IsShowFly());
    EXPECT_EQ(Fly().curShowFlyTime, 0);

    // The timer stands still while the flyer is out, however long it stays.
    Tick(300);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Fly().curShowFlyTime, 0);
    Fly().SetIsShowFly(false);
    Tick(59.75);
    EXPECT_EQ(shown, 1);
    Tick(0.25);
    EXPECT_EQ(shown, 2);
}

TEST_F(FlyMgrTest, TheCandidatesLeaveOutRunningBoostsAndAddHeroWithoutAPlace) {
    using T = FlyRewardType;
    const std::vector<T> all{T::AddHero, T::AutoCollect, T::Boost, T::Coin, T::Profit, T::SpecialHero};
    const std::vector<T> defaults = DataMgr::Instance()->FlyRewardTypes;
    struct Case {
        const char* name;
        std::vector<T> configured;
        bool boost, profit, autoCollect, worldFull;
        std::vector<T> expected;
    };
    const Case cases[] = {
        {"defaults", defaults, false, false, false, false, {T::AddHero, T::Boost, T::Coin, T::Profit}},
        {"boost and profit running", defaults, true, true, false, false, {T::AddHero, T::Coin}},
        {"and no free place", defaults, true, true, false, true, {T::Coin}},
        {"every kind, auto collect running", all, false, false, true, false,
         {T::AddHero, T::Boost, T::Coin, T::Profit, T::SpecialHero}},
        {"configured order kept", {T::Coin, T::SpecialHero, T::AddHero}, false, false, false, false,
         {T::Coin, T::SpecialHero, T::AddHero}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();  // a new roster installs its check again
        DataMgr::Instance()->FlyRewardTypes = c.configured;
        if (c.boost) BufferMgr::Instance()->OpenBoost();
        if (c.profit) BufferMgr::Instance()->OpenProfitBuff(-1);
        if (c.autoCollect) BufferMgr::Instance()->OpenAutoCollect();
        if (c.worldFull) FillWorld();
        EXPECT_EQ(Fly().IsFlyTypeEnable(T::AddHero), !c.worldFull);
        EXPECT_EQ(Fly().FlyCandidates(), c.expected);
        // Every draw is one of the candidates.
        std::set<T> drawn;
        for (int i = 0; i < 200; ++i) {
            Fly().OpenFly();
            drawn.insert(Fly().curRewardType());
        }
        EXPECT_EQ(drawn, std::set<T>(c.expected.begin(), c.expected.end()));
    }
}

TEST_F(FlyMgrTest, WithEveryKindFilteredOutNoFlyerComesAndTheNextTryWaitsAFullInterval) {
    DataMgr::Instance()->FlyRewardTypes = {FlyRewardType::Boost, FlyRewardType::Profit};
    // Both boosts run 90 s: past the first try, over before the second.
    BufferMgr::Instance()->ResetMaxBoostTimeByAdd(30);
    BufferMgr::Instance()->OpenBoost();
    BufferMgr::Instance()->OpenProfitBuff(90);
    Tick(60);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(Fly().IsShowFly());
    EXPECT_EQ(Fly().curShowFlyTime, 0);
    EXPECT_EQ(capture.Count("FlyMgr no enabled fly reward type"), 1u);
    // The boosts end (the speed boost on frame time, double profit on the wall clock); the next
    // try is a full interval after the skipped one, and finds the kinds again.
    Tick(59.75);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(BufferMgr::Instance()->ProfitOpen());
    Tick(0.25);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Fly().curRewardType() == FlyRewardType::Boost || Fly().curRewardType() == FlyRewardType::Profit);

    // An empty configuration is the same case.
    Fly().SetIsShowFly(false);
    DataMgr::Instance()->FlyRewardTypes.clear();
    Tick(60);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(capture.Count("FlyMgr no enabled fly reward type"), 2u);
}

TEST_F(FlyMgrTest, ASideButtonShowsForFifteenSecondsAndReopeningDoesNotExtendIt) {
    FlyBtnLogic& coin = Fly().FlyBtn(FlyRewardType::Coin);
    Fly().OpenFlyBtn(FlyRewardType::Coin);
    EXPECT_TRUE(coin.IsShowFlyBtn());
    EXPECT_EQ(coin.mFlyBtnLeftTime(), 15);
    EXPECT_EQ(coin.mLeftTimeStr(), "00:15");
    Tick(10);
    Fly().OpenFlyBtn(FlyRewardType::Coin);
    EXPECT_EQ(coin.mFlyBtnLeftTime(), 5);
    Tick(4.75);
    EXPECT_TRUE(coin.IsShowFlyBtn());
    Tick(0.25);
    EXPECT_FALSE(coin.IsShowFlyBtn());
    EXPECT_EQ(coin.mFlyBtnLeftTime(), 0);
    // Closing a hidden button still announces it.
    Fly().CloseFlyBtn(FlyRewardType::Profit);
    EXPECT_EQ(buttonEvents, (std::vector<std::string>{"Coin open", "Coin close", "Profit close"}));
    EXPECT_EQ(Fly().mFlyBtnLogics.size(), 6u);
}

TEST_F(FlyMgrTest, TheAddHeroButtonNeedsAFreePlaceAndGoesWhenTheLastOneIsTaken) {
    FlyBtnLogic& addHero = Fly().FlyBtn(FlyRewardType::AddHero);
    Fly().OpenFlyBtn(FlyRewardType::AddHero);
    EXPECT_TRUE(addHero.IsShowFlyBtn());
    Tick(1);
    FillWorld();
    Tick(0.25);
    EXPECT_FALSE(addHero.IsShowFlyBtn());

    Fly().OpenFlyBtn(FlyRewardType::AddHero);
    EXPECT_FALSE(addHero.IsShowFlyBtn());
    EXPECT_EQ(capture.Count("FlyMgr IsFlyTypeEnable false AddHero"), 1u);
    EXPECT_EQ(buttonEvents, (std::vector<std::string>{"AddHero open", "AddHero close"}));

    // Without an installed check every kind is enabled.
    Fly().mFuncCheckAddHero = nullptr;
    EXPECT_TRUE(Fly().IsFlyTypeEnable(FlyRewardType::AddHero));
}

} // namespace
} // namespace model_test
