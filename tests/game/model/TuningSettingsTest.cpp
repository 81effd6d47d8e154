/*
 * Checks how the JSON tuning asset reaches the launcher and the data manager. A test writes an
 * asset or points the root at the shipped one, Reload rebuilds the scene from it, and the fields
 * are then compared with the asset or with the constructor defaults. The captured log is the
 * second result: a missing asset gives one warning, and a malformed one gives one error that names
 * the file. Since the asset is read while the scene starts, it must be in place before Reload.
 */
#include "ModelFixture.h"
#include "app/TuningSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace model_test {
namespace {

class TuningSettingsTest : public ModelTest {
protected:
    // Writes the tuning asset under a fresh assets folder and makes that folder the root.
    std::string WriteAsset(const std::string& text) {
        // The same path is used on each call, so a test can loop over several assets: existing
        // folders are accepted and the stream truncates the previous text.
        const std::filesystem::path root = dir / "assets";
        std::filesystem::create_directories(root / "Gyrell/Settings");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before anything can read it.
        std::ofstream(root / "Gyrell/Settings/Tuning.json") << text;
        engine::Resources::SetRoot(root);
        return (root / "Gyrell/Settings/Tuning.json").string();
    }
    // Gives the earliest error in the capture, or an empty string if there is none. Callers assert
    // the error count first, so that the text they search belongs to the only error.
    std::string FirstError() const {
        for (const auto& line : capture.Lines())
            if (line.level == engine::LogLevel::Error) return line.message;
        return {};
    }
    // A launcher and a data manager made after the asset was written; the launcher hands its
    // reading of the asset on to the data manager as on the first frame.
    void Reload() {
        // What was built from the earlier asset goes first, so no old value can pass for a newly
        // read one. Only the data manager's section is applied by hand here; the launcher's fields
        // are already set once StartScene returns.
        ResetModelManagers();
        RateMgr::DestroyInstance();
        scene.reset();
        StartScene();
        launch->Tuning().ApplyTo(*DataMgr::Instance());
    }
};

TEST_F(TuningSettingsTest, WithoutTheAssetTheConstructorDefaultsApply) {
    // Drops what the fixture's own start logged, so the single warning counted below comes from
    // this Load.
    capture.Clear();
    TuningSettings settings = TuningSettings::Load();
    EXPECT_TRUE(settings.Empty());
    // With nothing loaded, ApplyTo has to leave the launcher's fields as they were, not reset them
    // to zero or empty.
    settings.ApplyTo(*launch);
    EXPECT_EQ(launch->mProjectShortName, "Gyrell");
    EXPECT_EQ(launch->mBaseHeroPrice.size(), 10u);
    EXPECT_EQ(launch->mBaseFacUnlockCost, 8000000);
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 0u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Tuning: Gyrell/Settings/Tuning is missing; the defaults are used"),
              1u);
}

TEST_F(TuningSettingsTest, TheShippedAssetCoversEveryBallLevelWithSteadyGrowth) {
    engine::Resources::SetRoot(GYRELL_SOURCE_DIR "/assets");
    Reload();
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 0u);
    const std::vector<double>& prices = launch->mBaseHeroPrice;
    // The constructor's list has 10 prices, so 16 entries also prove that the shipped asset was
    // really read.
    ASSERT_EQ(prices.size(), 16u);
    EXPECT_EQ(std::vector<double>(prices.begin(), prices.begin() + 10),
              (std::vector<double>{4, 14, 48, 168, 588, 2058, 7200, 25200, 88200, 308000}));
    // Levels count from 1 and the vector from 0, so level 11 divides prices[10] by prices[9]. With
    // 308000 for level 10, level 11 must lie between 1016400 and 1139600.
    for (std::size_t level = 11; level <= 16; ++level) {
        const double growth = prices[level - 1] / prices[level - 2];
        EXPECT_GT(growth, 3.3) << level;
        EXPECT_LT(growth, 3.7) << level;
    }
    EXPECT_EQ(launch->mProjectShortName, "Gyrell");
    EXPECT_EQ(launch->mBaseLayoutUnlockCosts.size(), 8u);
    EXPECT_TRUE(launch->mUseOldMode);
    EXPECT_EQ(DataMgr::Instance()->MaxProfitSecs, 60);
    EXPECT_EQ(DataMgr::Instance()->FlyRewardTypes,
              (std::vector<FlyRewardType>{FlyRewardType::AddHero, FlyRewardType::Boost, FlyRewardType::Coin,
                                          FlyRewardType::Profit}));
}

TEST_F(TuningSettingsTest, FieldsOfEveryKindApply) {
    // Enum values may be given by name or by number, in a single field and inside a list alike: 2
    // becomes ChangeBySummonTimes and the 1 in FlyRewardTypes becomes AutoCollect. The fractions
    // 2.5 and 0.25 are exact in binary, so the float fields can be compared for equality.
    WriteAsset(R"({
      "GameLaunch": {"mBaseFacUnlockCost": 5, "mDefaultSizeLevel": 2, "mUseOldMode": false,
                     "mHeroMaxLevelRelateType": "Unlimited", "mHeroSummonLevelRelateType": 2,
                     "mBaseHeroPrice": [1, 2, 3], "mMergeRadius": 2.5, "mProjectShortName": "Other"},
      "DataMgr": {"OfflineRewardMaxSeconds": 7200, "IntervalOfAutoCollectSecs": 0.25,
                  "FlyRewardTypes": ["SpecialHero", 1], "FlyEarnTxtOffset": [1, 2, 3],
                  "mCommonAd2CountDict": {"CommonAD_Runner": 3, "CommonAD_Size": 0}, "mShowDecimal": true},
      "Unknown": 1
    })");
    Reload();
    // The unknown top-level entry is passed over without an error.
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 0u);
    EXPECT_EQ(launch->mBaseFacUnlockCost, 5);
    EXPECT_EQ(launch->mDefaultSizeLevel, 2);
    EXPECT_FALSE(launch->mUseOldMode);
    EXPECT_EQ(launch->mHeroMaxLevelRelateType, HeroMaxLevelRelateType::Unlimited);
    EXPECT_EQ(launch->mHeroSummonLevelRelateType, HeroSummonLevelRelateType::ChangeBySummonTimes);
    EXPECT_EQ(launch->mBaseHeroPrice, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(launch->mMergeRadius, 2.5f);
    EXPECT_EQ(launch->mProjectShortName, "Other");
    const DataMgr& data = *DataMgr::Instance();
    EXPECT_EQ(data.OfflineRewardMaxSeconds, 7200);
    EXPECT_EQ(data.IntervalOfAutoCollectSecs, 0.25f);
    EXPECT_EQ(data.FlyRewardTypes,
              (std::vector<FlyRewardType>{FlyRewardType::SpecialHero, FlyRewardType::AutoCollect}));
    EXPECT_EQ(data.FlyEarnTxtOffset, glm::vec3(1, 2, 3));
    EXPECT_EQ(data.CommonAD2LimitCount(CommonAdType::CommonAD_Runner), 3);
    // A configured 0 is a real limit and must not be taken for a missing entry. CommonAD_Merge has
    // no entry, so it falls back to 10.
    EXPECT_EQ(data.CommonAD2LimitCount(CommonAdType::CommonAD_Size), 0);
    EXPECT_EQ(data.CommonAD2LimitCount(CommonAdType::CommonAD_Merge), 10);
    EXPECT_TRUE(data.mShowDecimal);
}

TEST_F(TuningSettingsTest, AFieldOfTheWrongTypeLogsOneErrorAndKeepsItsDefault) {
    struct BadCase {
        const char* section;
        const char* field;
        const char* value;
    };
    // Each value fails in its own way: a wrong JSON type, a fraction for an integer, 2^32 for a
    // field too narrow for it, an unknown enum name or number, an empty list, or a vector one
    // component short. Lists with one good and one bad element show that a list is taken whole or
    // not at all.
    for (const BadCase& c : {BadCase{"GameLaunch", "mBaseHeroPrice", R"([4, "x"])"},
                             BadCase{"GameLaunch", "mBaseLayoutUnlockCosts", "[]"},
                             BadCase{"GameLaunch", "mDefaultSizeLevel", "1.5"},
                             BadCase{"GameLaunch", "mDefaultSizeLevel", "4294967296"},
                             BadCase{"GameLaunch", "mUseOldMode", "1"},
                             BadCase{"GameLaunch", "mHeroMaxLevelRelateType", R"("Sometimes")"},
                             BadCase{"GameLaunch", "mHeroMaxLevelRelateType", "7"},
                             BadCase{"GameLaunch", "mProjectShortName", "null"},
                             BadCase{"DataMgr", "MaxProfitSecs", R"("60")"},
                             BadCase{"DataMgr", "FlyRewardTypes", R"(["Coin", "Gold"])"},
                             BadCase{"DataMgr", "FlyEarnTxtOffset", "[1, 2]"},
                             BadCase{"DataMgr", "mCommonAd2CountDict", R"({"CommonAD_Nothing": 1})"}}) {
        // A valid neighbour goes into the same section, to show that one bad field does not stop
        // the rest. The mUseOldMode case, for instance, becomes {"GameLaunch": {"mUseOldMode": 1,
        // "mBaseFacUnlockCost": 9}}.
        const std::string other = std::string(c.section) == "GameLaunch" ? R"("mBaseFacUnlockCost": 9)"
                                                                          : R"("MaxAdBtnSecs": 9)";
        const std::string file = WriteAsset(std::string("{\"") + c.section + "\": {\"" + c.field + "\": " + c.value +
                                            ", " + other + "}}");
        // Cleared in each round, so the count of one covers this case alone and not the errors of
        // the cases before it.
        capture.Clear();
        Reload();
        const std::string where = std::string(c.section) + "." + c.field + " = " + c.value;
        ASSERT_EQ(capture.CountLevel(engine::LogLevel::Error), 1u) << where;
        const std::string line = FirstError();
        EXPECT_NE(line.find(file), std::string::npos) << line;
        EXPECT_NE(line.find(std::string(c.section) + "." + c.field), std::string::npos) << line;
        // The other field still applies; the bad one keeps the constructor's default.
        if (std::string(c.section) == "GameLaunch") {
            // All the fields the table touches in this section are checked in each round, not just
            // the bad one, so a value leaking in from an earlier case would show too.
            EXPECT_EQ(launch->mBaseFacUnlockCost, 9) << where;
            EXPECT_EQ(launch->mBaseHeroPrice.size(), 10u) << where;
            EXPECT_EQ(launch->mBaseLayoutUnlockCosts.size(), 8u) << where;
            EXPECT_EQ(launch->mDefaultSizeLevel, 1) << where;
            EXPECT_TRUE(launch->mUseOldMode) << where;
            EXPECT_EQ(launch->mHeroMaxLevelRelateType, HeroMaxLevelRelateType::ChangeBySize) << where;
            EXPECT_EQ(launch->mProjectShortName, "Gyrell") << where;
        } else {
            EXPECT_EQ(DataMgr::Instance()->MaxAdBtnSecs, 9) << where;
            EXPECT_EQ(DataMgr::Instance()->MaxProfitSecs, 60) << where;
            EXPECT_EQ(DataMgr::Instance()->FlyRewardTypes.size(), 4u) << where;
            EXPECT_TRUE(DataMgr::Instance()->mCommonAd2CountDict.empty()) << where;
        }
    }
}

TEST_F(TuningSettingsTest, AnAssetThatIsNotJsonLogsOneErrorNamingTheFile) {
    // Three depths of damage: text that does not parse, valid JSON whose root is not an object,
    // and a proper root with one section that is not an object.
    for (const char* text : {"{ \"GameLaunch\": { \"mBaseFacUnlockCost\": 5 ", "[1, 2, 3]",
                             R"({"GameLaunch": 3, "DataMgr": {"MaxAdBtnSecs": 9}})"}) {
        const std::string file = WriteAsset(text);
        capture.Clear();
        Reload();
        ASSERT_EQ(capture.CountLevel(engine::LogLevel::Error), 1u) << text;
        EXPECT_NE(FirstError().find(file), std::string::npos) << FirstError();
        EXPECT_EQ(launch->mBaseFacUnlockCost, 8000000) << text;
    }
    // Holds after the loop because the data manager still comes from the last Reload, whose asset
    // had a broken GameLaunch section beside a good DataMgr one.
    EXPECT_EQ(DataMgr::Instance()->MaxAdBtnSecs, 9);  // the readable section of the last asset
}

} // namespace
} // namespace model_test
