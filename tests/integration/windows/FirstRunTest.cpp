#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceSystem.h"
#include "support/InProcessGame.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

// A player who reads the screen: a button is worth pressing when it is enabled and offers the
// action for its price (no free badge).
bool OffersPaid(const std::string& button) {
    engine::GameObject* main = engine::FindControl(button + "/btnMain");
    engine::GameObject* badge = engine::FindControl(button + "/btnMain/goADInfo");
    const auto* control = main ? main->GetComponent<engine::Button>() : nullptr;
    return control && control->IsInteractable() && !badge;
}

// A press of the button, as a click on it does (the pointer's way there is the scripted runs'
// business).
void Press(const std::string& path) {
    engine::GameObject* object = engine::FindControl(path);
    ASSERT_TRUE(object) << path;
    object->GetComponent<engine::Button>()->Press();
}

// Twenty minutes of a first game with the mouse: merge when possible, size when affordable,
// summon when affordable, looking once a second; nothing free is taken.
TEST(FirstRunTest, TwentyMinutesOfPlayingForCoinsGrowTheWorld) {
    InProcessGame game;
    ASSERT_TRUE(game.started()) << game.error();
    constexpr int kFramesPerSecond = 60;
    constexpr int kSeconds = 20 * 60;
    const std::array<std::string, 3> wishes{"Win_MainWindow/mFreeLayout", "Win_MainWindow/mFreeRunner",
                                            "Win_MainWindow/mFreeMerge"};
    for (int second = 0; second < kSeconds; ++second) {
        for (const std::string& wish : wishes) {
            if (!OffersPaid(wish)) continue;
            Press(wish + "/btnMain");
            break;
        }
        for (int frame = 0; frame < kFramesPerSecond; ++frame) game.Step(1.0 / kFramesPerSecond);
    }
    game.Shutdown();
    std::string error;
    auto save = engine::PrefsStore::Open(game.saveDir(), &error);
    ASSERT_TRUE(save) << error;
    SCOPED_TRACE("summons " + std::to_string(save->GetInt("Fac_Summon_Times_1")) + ", merges " +
                 std::to_string(save->GetInt("Fac_Merge_Times_1")) + ", layout " +
                 std::to_string(save->GetInt("Fac_Layout_Level_1")) + ", balls " + save->GetString("Fac_Hero_Pos_1"));
    EXPECT_GT(save->GetInt("Fac_Summon_Times_1"), 1);
    EXPECT_GE(save->GetInt("Fac_Merge_Times_1"), 1);
    EXPECT_GT(save->GetInt("Fac_Layout_Level_1"), 1);
    EXPECT_FALSE(save->HasKey("NoAdLimit_Keys") && !save->GetString("NoAdLimit_Keys").empty())
        << "a free reward was taken";
    // More balls than the one a first game starts with.
    const std::string ids = save->GetString("Fac_Hero_Pos_1");
    EXPECT_NE(ids.find(','), std::string::npos) << ids;
}

} // namespace
