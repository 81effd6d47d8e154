#include "WindowRunFixture.h"

namespace {

// The main window's own unlock button, which the launcher's newer mode (mUseOldMode off)
// offers in place of stepping onto the locked world and unlocking it there.
class WorldUnlockRunTest : public WindowRunFixture {
protected:
    void UseNewMode() {
        EditTuning([](nlohmann::json& tuning) { tuning["GameLaunch"]["mUseOldMode"] = false; });
    }
    // Active and interactable of a main-window control at the end of the last run.
    struct Shown {
        bool active = false;
        bool interactable = false;
    };
    static Shown MainControl(const nlohmann::json& state, const std::vector<std::string>& path) {
        const nlohmann::json* control = Control(state, "MainWindow", path);
        if (!control) {
            ADD_FAILURE() << "no control " << path.back() << " in " << state["windows"].dump();
            return {};
        }
        return {(*control)["active"].get<bool>(), control->value("interactable", false)};
    }
    static std::string UnlockCost(const nlohmann::json& state) {
        const nlohmann::json* text = Control(state, "MainWindow", {"mBtnUnlock", "mTxtUnlockCost"});
        return text ? (*text)["text"].get<std::string>() : std::string("<none>");
    }
};

constexpr const char* kUnlock = "tap Win_MainWindow/mBtnUnlock";

TEST_F(WorldUnlockRunTest, TheOlderModeKeepsTheButtonHiddenAndOffersTheNextWorld) {
    StartFresh();
    EditSave([](engine::PrefsStore& s) { s.SetString("Coin", "100000000"); });
    RunResult run = Play({"wait 0.8"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json state = State();
    EXPECT_FALSE(MainControl(state, {"mBtnUnlock"}).active);
    EXPECT_TRUE(MainControl(state, {"btnNext"}).active);
}

TEST_F(WorldUnlockRunTest, AShortPurseShowsTheCostButTheTapUnlocksNothing) {
    UseNewMode();
    StartFresh();
    EditSave([](engine::PrefsStore& s) { s.SetString("Fac_1_Coin", "1000"); });
    RunResult run = Play({"wait 0.8", kUnlock, "wait 0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json state = State();
    const Shown unlock = MainControl(state, {"mBtnUnlock"});
    EXPECT_TRUE(unlock.active);
    EXPECT_FALSE(unlock.interactable);
    // World 2 costs twice the base unlock cost of 8000000.
    EXPECT_EQ(UnlockCost(state), "16M");
    // The unlock button stands in for the next-world arrow and its marker.
    EXPECT_FALSE(MainControl(state, {"btnNext"}).active);
    EXPECT_FALSE(MainControl(state, {"btnNext", "NextRedPoint"}).active);
    EXPECT_EQ(state["worlds"]["current"], 1);
    EXPECT_EQ(World(state, 2)["unlocked"], false);
    EXPECT_NEAR(Coins("Fac_1_Coin"), 1000 + Earned(state, 1), 1e-6) << "a refused unlock charged coins";
}

TEST_F(WorldUnlockRunTest, ATapPaysFromThisWorldEntersTheNextAndOffersTheOneAfter) {
    UseNewMode();
    StartFresh();
    EditSave([](engine::PrefsStore& s) { s.SetString("Fac_1_Coin", "100000000"); });
    RunResult ready = Play({"wait 0.8"});
    ASSERT_EQ(ready.exitCode, 0) << ready.output;
    nlohmann::json state = State();
    EXPECT_TRUE(MainControl(state, {"mBtnUnlock"}).interactable);
    const double before = Coins("Fac_1_Coin");

    RunResult unlock = Play({"wait 0.5", kUnlock, "wait 1"});
    ASSERT_EQ(unlock.exitCode, 0) << unlock.output;
    state = State();
    EXPECT_EQ(state["worlds"]["current"], 2);
    EXPECT_EQ(state["scene"]["world"], 2);
    EXPECT_EQ(World(state, 2)["unlocked"], true);
    EXPECT_EQ(Int("Fac_2_Unlocked"), 1);
    EXPECT_NEAR(Coins("Fac_1_Coin"), before - 16000000 + Earned(state, 1), 1e-3);
    // World 3 is next: its price, which world 2's own purse cannot pay yet.
    const Shown next = MainControl(state, {"mBtnUnlock"});
    EXPECT_TRUE(next.active);
    EXPECT_FALSE(next.interactable);
    EXPECT_EQ(UnlockCost(state), "32M");
    EXPECT_TRUE(MainControl(state, {"btnPre"}).active);
    EXPECT_FALSE(MainControl(state, {"btnNext"}).active);

    // Back in world 1 the next world is open: the arrow returns and the unlock button goes.
    RunResult back = Play({"wait 0.5", "tap Win_MainWindow/btnPre", "wait 1"});
    ASSERT_EQ(back.exitCode, 0) << back.output;
    state = State();
    EXPECT_EQ(state["worlds"]["current"], 1);
    EXPECT_FALSE(MainControl(state, {"mBtnUnlock"}).active);
    EXPECT_TRUE(MainControl(state, {"btnNext"}).active);
    EXPECT_FALSE(MainControl(state, {"btnNext", "NextRedPoint"}).active);
}

} // namespace
