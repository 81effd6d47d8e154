#include "ModelFixture.h"
#include "game/model/ModelSettings.h"

namespace model_test {
namespace {

using Gyrell::ModelSettings;

class ModelSettingsTest : public ModelTest {};

TEST_F(ModelSettingsTest, TheModelReadsTheHeldLauncherUntilItGoes) {
    Gyrell::FactoryDataMgr& roster = CreateRoster();
    EXPECT_EQ(ModelSettings::Published(), launch);
    launch->mBaseFacUnlockCost = 5;
    EXPECT_EQ(roster.UnlockCost(3), 20);

    // A second launcher is a duplicate: destroyed at its creation, it never takes over.
    scene->CreateObject("GameLaunch (1)").AddComponent<Gyrell::GameLaunch>();
    scene->FlushDestroys();
    EXPECT_EQ(ModelSettings::Published(), launch);
    EXPECT_EQ(roster.UnlockCost(3), 20);

    // Without a launcher the game's own defaults apply.
    ResetModelManagers();
    scene.reset();
    EXPECT_EQ(ModelSettings::Published(), nullptr);
    EXPECT_EQ(ModelSettings::Current().mBaseFacUnlockCost, 8000000);
    EXPECT_EQ(ModelSettings::Current().ProjectResPath("Hero/Ball_1"), "Gyrell/Hero/Ball_1");
}

} // namespace
} // namespace model_test
