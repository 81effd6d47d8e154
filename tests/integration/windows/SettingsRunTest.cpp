/*
 * Plays scripted taps on the settings and language windows, then checks both the stored
 * preferences and the dumped interface. Each test calls StartFresh once and Play twice; the second
 * Play begins from the save the first one left, which is how persistence across a restart is
 * tested. State and Int are read after a Play and show how that run ended.
 */
#include "WindowRunFixture.h"

namespace {

using SettingsRunTest = WindowRunFixture;


TEST_F(SettingsRunTest, TheSoundSwitchTurnsMusicAndSoundTogetherAndVibrationAlone) {
    StartFresh();
    RunResult off = Play({"wait 0.3", "tap Win_MainWindow/btnSttings", "wait 0.5", "tap Win_SettingsWindow/mBtnSound",
                          "wait 0.2", "tap Win_SettingsWindow/mBtnVibration", "wait 0.2"});
    ASSERT_EQ(off.exitCode, 0) << off.output;
    // A single tap on the sound button has to clear both the sound and the music key; vibration is
    // cleared by its own tap.
    EXPECT_EQ(Int("Global_Sound"), 0);
    EXPECT_EQ(Int("Global_Music"), 0);
    EXPECT_EQ(Int("Global_Vibration"), 0);
    const nlohmann::json state = State();
    const nlohmann::json* soundOff = Control(state, "SettingsWindow", {"mBtnSound", "mImgSoundOff"});
    ASSERT_TRUE(soundOff);
    EXPECT_EQ((*soundOff)["active"], true);
    // The music switch is folded into the sound switch.
    const nlohmann::json* music = Control(state, "SettingsWindow", {"mBtnMusic"});
    ASSERT_TRUE(music);
    EXPECT_EQ((*music)["active"], false);

    // This run starts with all three settings stored as off. One sound tap must bring sound and
    // music back together, while vibration, left untapped, stays 0.
    RunResult on = Play({"wait 0.3", "tap Win_MainWindow/btnSttings", "wait 0.5", "tap Win_SettingsWindow/mBtnSound",
                         "wait 0.2", "tap Win_SettingsWindow/mBtnClose", "wait 0.5"});
    ASSERT_EQ(on.exitCode, 0) << on.output;
    EXPECT_EQ(Int("Global_Sound"), 1);
    EXPECT_EQ(Int("Global_Music"), 1);
    EXPECT_EQ(Int("Global_Vibration"), 0);
    EXPECT_FALSE(Control(State(), "SettingsWindow", {"mBtnSound"})) << "the settings stay open after closing";
}

TEST_F(SettingsRunTest, TheChosenLanguageIsStoredAndHoldsAfterARestart) {
    StartFresh();
    RunResult choose = Play({"wait 0.3", "tap Win_MainWindow/btnSttings", "wait 0.5",
                             "tap Win_SettingsWindow/mBtnLanguage", "wait 0.5",
                             "tap Win_LanguagesWindow/mBtnContainer/btnLang2", "wait 0.5"});
    ASSERT_EQ(choose.exitCode, 0) << choose.output;
    EXPECT_TRUE(choose.Has("Refresh langs 6")) << choose.output;
    EXPECT_TRUE(choose.Has("OnSelectLang 2=>Deutsch")) << choose.output;
    // The save holds the language's name, not the button's number 2.
    EXPECT_EQ(ReadSave([](engine::PrefsStore& s) { return s.GetString("Global_Lauguage"); }), "Deutsch");
    // Six buttons for six languages; the spare ones stay hidden.
    const nlohmann::json state = State();
    EXPECT_FALSE(Control(state, "LanguagesWindow", {"mBtnContainer"})) << "the list stays open after a choice";

    // Open windows redraw at once.
    const nlohmann::json* title = Control(state, "MainWindow", {"mFreeIncome", "btnMain", "txtTitle"});
    // The main window was already open when the language was chosen, so a German title here means
    // its text was replaced without a restart.
    ASSERT_TRUE(title);
    EXPECT_EQ((*title)["text"], "EINKOMMEN");

    // No language is tapped this time, so the German title can only come from the stored choice.
    RunResult restart = Play({"wait 0.3", "tap Win_MainWindow/btnSttings", "wait 0.5"});
    ASSERT_EQ(restart.exitCode, 0) << restart.output;
    EXPECT_TRUE(restart.Has("Refresh Lang Show Deutsch")) << restart.output;
    const nlohmann::json again = State();
    const nlohmann::json* size = Control(again, "MainWindow", {"mFreeLayout", "btnMain", "txtTitle"});
    ASSERT_TRUE(size);
    EXPECT_EQ((*size)["text"], "GRÖSSE") << "the interface came back in the first language";
}

} // namespace
