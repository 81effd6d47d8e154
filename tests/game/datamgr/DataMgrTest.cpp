/*
 * Checks DataMgr against a PrefsStore in a temporary directory: switches, status stack, ID
 * counters, diamonds, timed saves, touch speed, reward claims and haptics. A test calls Fresh for
 * a manager on a new scene, drives it by direct calls or by pairs of Time::BeginFrame and
 * LogicUpdate, then reads its getters, the events it raised or the captured log. The store is
 * separate from the scene, so a second Fresh in one test acts as a restart on the saved data.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/EngineReset.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Haptics.h"
#include "engine/services/Localization.h"
#include "framework/FrameworkReset.h"
#include "framework/events/AppEvents.h"
#include "framework/events/EventManager.h"
#include "framework/persist/CfgPublicData.h"
#include "game/model/DataMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class DataMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::ResetForRun();
        Tansy::ResetForRun();
        // A header row alone: the two language columns exist but hold no terms.
        engine::Localization::LoadTermsText("t\nTerm\tEnglish\tChinese\n", "test");
        store = engine::PrefsStore::Open(dir.path(), nullptr);
        engine::PlayerPrefs::Bind(store.get());
    }
    void TearDown() override {
        // The scene goes first, while PlayerPrefs is still bound to an open store.
        scene.reset();
        engine::PlayerPrefs::Bind(nullptr);
    }
    // Replaces the scene and the cached config but leaves the bound store alone, so values saved
    // earlier are read back by the new manager.
    DataMgr& Fresh() {
        scene = std::make_unique<engine::Scene>();
        Tansy::CfgPublicData::Reset();
        DataMgr* mgr = DataMgr::Instance();
        mgr->Init("Gyrell");
        return *mgr;
    }
    TempDir dir;
    std::unique_ptr<engine::PrefsStore> store;
    std::unique_ptr<engine::Scene> scene;
    engine::LogCapture capture;
};

TEST_F(DataMgrTest, FreshInstallDefaultsAndSettingEvents) {
    DataMgr& mgr = Fresh();
    EXPECT_TRUE(mgr.mSound());
    EXPECT_TRUE(mgr.mMusic());
    EXPECT_TRUE(mgr.mVibration());
    EXPECT_EQ(mgr.mGuideLevel(), 1);
    EXPECT_EQ(mgr.mDiamond(), 0);
    EXPECT_EQ(mgr.mLaungue(), "English");

    std::vector<std::string> changes;
    Tansy::EventManager::AddListener<LGEventSettingChange>(
        this, [&](const LGEventSettingChange& e) { changes.push_back(e.mSettingType); });
    // Two toggles bring the switch back to on, yet both are announced, hence the two equal entries
    // expected below.
    mgr.ToggleSound();
    mgr.ToggleSound();
    mgr.SetmLaungue("Chinese");
    EXPECT_EQ(changes, (std::vector<std::string>{"Global_Sound", "Global_Sound", "Global_Lauguage"}));
    EXPECT_TRUE(mgr.mSound());
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Chinese");
}

TEST_F(DataMgrTest, StatusStackAndItsLog) {
    DataMgr& mgr = Fresh();
    int raised = 0;
    mgr.ActGameStatusChange.Subscribe([&](const GameStatusData&) { ++raised; });
    mgr.ChangeStatus(GameSubStatus::Ready);
    EXPECT_EQ(capture.Count("DataMgr ChangeStatus Idle=>Ready Idle=>Ready"), 1u);
    // Changing to the current sub-status is ignored: the count stays at 1.
    mgr.ChangeStatus(GameSubStatus::Ready);
    EXPECT_EQ(raised, 1);
    mgr.ChangeStatus(GameSubStatus::Continue);
    EXPECT_EQ(mgr.mStatus(), GameMainStatus::Running);
    // A pop that leaves entries behind lands on the current sub-status: no change is raised
    // and the main status stays as it was.
    mgr.PopStatus();
    EXPECT_EQ(mgr.mSubStatus(), GameSubStatus::Ready);
    EXPECT_EQ(mgr.mStatus(), GameMainStatus::Running);
    EXPECT_EQ(raised, 2);
}

TEST_F(DataMgrTest, TheTwentyFirstPushLeavesOneEntry) {
    DataMgr& mgr = Fresh();
    // Alternating keeps each push different from the status before it. The last one has i = 20,
    // which is even, so Pause ends on top.
    for (int i = 0; i < 21; ++i) mgr.ChangeStatus(i % 2 ? GameSubStatus::Running : GameSubStatus::Pause);
    EXPECT_EQ(mgr.mSubStatus(), GameSubStatus::Pause);
    mgr.PopStatus();  // empties the stack: back to Ready
    EXPECT_EQ(mgr.mSubStatus(), GameSubStatus::Ready);
    EXPECT_EQ(mgr.mStatus(), GameMainStatus::Ready);
}

TEST_F(DataMgrTest, ItemIdsAndDiamondsSurviveARestart) {
    {
        DataMgr& mgr = Fresh();
        EXPECT_EQ(mgr.NewItemID(), 1);
        EXPECT_EQ(mgr.NewItemID(), 2);
        mgr.AddDiamond(2.5);
        mgr.TriggerGuide(3);  // guide level is 1: nothing
        mgr.TriggerGuide(1);
        mgr.SaveData();
    }
    // An assignment opens the new store before it destroys the old one. Going through another
    // directory closes the first store before its own directory is opened again.
    store = engine::PrefsStore::Open(dir.path() / "other", nullptr);
    store.reset();
    store = engine::PrefsStore::Open(dir.path(), nullptr);
    // PlayerPrefs still points at the destroyed store until this call, so it must come before
    // Fresh.
    engine::PlayerPrefs::Bind(store.get());
    DataMgr& again = Fresh();
    EXPECT_EQ(again.NewItemID(), 3);
    EXPECT_EQ(again.mDiamond(), 2.5);
    EXPECT_EQ(again.mGuideLevel(), 2);
}

TEST_F(DataMgrTest, SavesEverySixtySecondsAndOnTheSaveEvent) {
    DataMgr& mgr = Fresh();
    // 601 frames of 0.1 s make 60.1 s: enough for one timed save, far too little for a second.
    for (int i = 0; i < 60 * 10 + 1; ++i) {
        engine::Time::BeginFrame(0.1);
        mgr.LogicUpdate();
    }
    EXPECT_EQ(capture.Count("DataMgr SaveData"), 1u);
    Tansy::EventManager::Broadcast(LGEventGameSave());
    EXPECT_EQ(capture.Count("DataMgr SaveData"), 2u);
}

TEST_F(DataMgrTest, TouchSpeedRisesThenFallsBack) {
    DataMgr& mgr = Fresh();
    mgr.AddTouchAcc();
    float peak = 1;
    // Two seconds of frames cover both the rise and the whole fall back to exactly 1.
    for (int i = 0; i < 120; ++i) {
        engine::Time::BeginFrame(1.0 / 60);
        mgr.LogicUpdate();
        peak = std::max(peak, mgr.mTouchSpeed);
    }
    EXPECT_NEAR(peak, 1.8f, 0.05f);  // about 0.83 above 1, less a frame's worth
    EXPECT_FLOAT_EQ(mgr.mTouchSpeed, 1.0f);
    EXPECT_FLOAT_EQ(mgr.SceneScale(), 1.0f);
}

TEST_F(DataMgrTest, RewardClaimsAndCaps) {
    DataMgr& mgr = Fresh();
    bool granted = false;
    mgr.ShowRewardAD(CommonAdType::CommonAD_Runner, [&] { granted = true; });
    EXPECT_TRUE(granted);
    EXPECT_EQ(mgr.mLastRewardADType, CommonAdType::CommonAD_Runner);
    EXPECT_EQ(capture.Count("[DataMgr] commonAdType:CommonAD_Runner"), 1u);
    mgr.mCommonAd2CountDict[CommonAdType::CommonAD_Size] = 3;
    // An entry in the dictionary gives the cap; a type without one gets 10.
    EXPECT_EQ(mgr.CommonAD2LimitCount(CommonAdType::CommonAD_Size), 3);
    EXPECT_EQ(mgr.CommonAD2LimitCount(CommonAdType::CommonAD_Income), 10);
    // The counter wraps one short of the largest int: 2147483646 is still handed out, then 0
    // follows.
    DataMgr::SetmDynamicID(2147483646);
    EXPECT_EQ(DataMgr::NewDynamicID(), 2147483646);
    EXPECT_EQ(DataMgr::NewDynamicID(), 0);
}

} // namespace

namespace {

TEST_F(DataMgrTest, HapticsFollowTheVibrationSwitch) {
    DataMgr& mgr = Fresh();
    engine::Haptics::ClearRequests();
    mgr.LightImpact();
    mgr.HeavyImpact();
    // Vibration starts switched on, so this turns it off and the medium impact after it leaves no
    // request.
    mgr.ToggleVibration();
    mgr.MediumImpact();
    ASSERT_EQ(engine::Haptics::Requests().size(), 2u);
    EXPECT_EQ(engine::Haptics::Requests()[0].preset, engine::HapticPreset::LightImpact);
    EXPECT_EQ(engine::Haptics::Requests()[1].preset, engine::HapticPreset::HeavyImpact);
}

} // namespace
