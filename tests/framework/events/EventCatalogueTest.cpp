/*
 * Checks the event classes that travel on the bus, partly at compile time and partly in tests. The
 * static assertions stop the build when a listed class no longer derives from Tansy::GameEvent.
 * The tests then build single events, without broadcasting them, and read the public fields back
 * to pin down which constructor argument lands in which field.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "framework/events/EventCatalogue.h"
#include "framework/events/EventManager.h"

namespace {

// The fold joins one is_base_of_v result per class with &&, so a single class outside the
// GameEvent hierarchy turns the whole value false. An empty list would count as true.
template <class... Events>
constexpr bool kAllAreBusEvents = (std::is_base_of_v<Tansy::GameEvent, Events> && ...);

static_assert(kAllAreBusEvents<LGEventGameSave, LGCoinChange, LGCoinOptChange, LGDiamondChange,
                               LGPlayTimeChange, LGCoinFly, LGEventSettingChange, LGEventReportEvent,
                               LGEventAutoCollectTrigger, LGEventSpeedBoostOpen, LGEventAutoCollectOpen,
                               LGEventProfitOpen, LGEventShowFlyReward, LGEventShowFlyBtn,
                               LGEventGuideLVChange, LGEventFactoryUnlock, LGEventFactoryUpLevel,
                               LGEventFloorUnlock, LGEventAddHero, LGEventMergeHero, LGEventReloadHero,
                               LGEventReloadLayout, LGEventUpgradeAttr, LGEventEarnCoin, LGEventOpenWindow,
                               LGEventCloseWindow, UIEventSummonHeroByAD, UIEventSpecialHeroByAD,
                               UIEventHeroSelected, UIEventEnterNextWorld>);
static_assert(kAllAreBusEvents<LGFlashTxt, LGEventSpendCoin, LGAchievementCanComplete,
                               LGAchievementCompleted, LGMissionChange, LGMissionReward, LGMissionHint,
                               LGEventCollectForViewTrigger, LGEventResearchRefresh, LGEventShowTip,
                               LGEventFactoryLoop, LGEventFloorStateChange, LGEventFloorUpgrade,
                               LGEventPrestigeUpgrade, LGEventAddProduct, LGEventAddFacProduct,
                               LGEventKillEnemy, LGEventKillBoss, UIEventPrestigeUpgrade>);

TEST(EventCatalogueTest, CoinFlightRadiusDefaultsToThreeQuarters) {
    const auto diamond = static_cast<CurrencyType>(1);
    // The short form leaves out the radius, so its third argument is the count: 5 must land in
    // mCount while mRadius takes 0.75.
    const LGCoinFly defaulted(diamond, glm::vec3(1, 2, 3), 5);
    EXPECT_EQ(defaulted.mCurrencyType, diamond);
    EXPECT_EQ(defaulted.mStart, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(defaulted.mRadius, 0.75f);
    EXPECT_EQ(defaulted.mCount, 5);

    // In the long form the radius comes before the count. Float and int convert to each other
    // silently, so swapping 2.5 and 8 would still compile.
    const LGCoinFly wide(diamond, glm::vec3(0), 2.5f, 8);
    EXPECT_FLOAT_EQ(wide.mRadius, 2.5f);
    EXPECT_EQ(wide.mCount, 8);
}

// Constructors take the fields in their declared order; a swap of two same-typed parameters
// would slip past the compiler.
TEST(EventCatalogueTest, ConstructorsTakeFieldsInDeclaredOrder) {
    // Three different numbers make a swap visible: with old and new exchanged, mNewVal would read
    // 4 instead of 10.
    const LGCoinChange coins(10, 4, 6);
    EXPECT_EQ(coins.mNewVal, 10);
    EXPECT_EQ(coins.mOldVal, 4);
    EXPECT_EQ(coins.mChangeVal, 6);

    const LGEventMergeHero merge(2, 11, {7, 8});
    EXPECT_EQ(merge.mFactoryID, 2);
    EXPECT_EQ(merge.mNewHeroID, 11);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(merge.mDelHeroIds, (std::vector<int>{7, 8}));

    const LGEventReloadHero reload(3, 9, true);
    EXPECT_EQ(reload.mFactoryID, 3);
    EXPECT_EQ(reload.mHeroID, 9);
    EXPECT_TRUE(reload.mIsCreate);

    const LGEventEarnCoin earn(4, 12, 2.5);
    EXPECT_EQ(earn.mFactoryID, 4);
    EXPECT_EQ(earn.mTargetID, 12);
    EXPECT_EQ(earn.mCoin, 2.5);

    const LGEventAddProduct product(1, 2, 3);
    EXPECT_EQ(product.mFactoryID, 1);
    EXPECT_EQ(product.mFloorID, 2);
    EXPECT_EQ(product.mProductID, 3);

    const UIEventHeroSelected selected(6, 1);
    EXPECT_EQ(selected.mLevel, 6);
    EXPECT_EQ(selected.mIndex, 1);

    const LGEventFactoryLoop loop(5, LGFactoryLoopType::End);
    EXPECT_EQ(loop.mFactoryID, 5);
    // Comparing as int also fixes the number behind End at 1, so reordering the enumerators fails
    // here.
    EXPECT_EQ(static_cast<int>(loop.mLGFactoryLoopType), 1);

    const LGFlashTxt flash("hello", true, 1.5f);
    EXPECT_EQ(flash.mFlashTxt, "hello");
    EXPECT_TRUE(flash.mIsShow);
    EXPECT_FLOAT_EQ(flash.mSecs, 1.5f);
}

} // namespace
