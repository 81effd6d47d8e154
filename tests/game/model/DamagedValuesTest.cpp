#include "ModelFixture.h"
#include "game/model/CoinBean.h"

namespace model_test {
namespace {

// Save values no play can produce are damaged entries: each is named in a warning and read as
// its default, and the mended value is what the save holds from then on.
struct DamagedValue {
    const char* name;
    const char* key;
    const char* stored;  // the double text in the save
    const char* shown;   // the value as the warning names it
    double (*read)(Gyrell::FactoryDataMgr& roster);
};

double WorldOneCoins(Gyrell::FactoryDataMgr& roster) { return roster.FactoryOfID(1)->mCoinBean().mCoin(); }
double WorldOneTotal(Gyrell::FactoryDataMgr& roster) { return roster.FactoryOfID(1)->mCoinBean().mTotalCoin(); }
double WorldTwoCoins(Gyrell::FactoryDataMgr& roster) { return roster.FactoryOfID(2)->mCoinBean().mCoin(); }

const DamagedValue kDamagedMoney[] = {
    {"NaNCoins", "Coin", "NaN", "nan", WorldOneCoins},
    {"InfiniteCoins", "Coin", "Infinity", "inf", WorldOneCoins},
    {"NegativeInfiniteTotal", "Coin_Total", "-Infinity", "-inf", WorldOneTotal},
    {"NaNCoinsOfWorldTwo", "Fac_2_Coin", "NaN", "nan", WorldTwoCoins},
};

class DamagedMoneyTest : public ModelTest, public ::testing::WithParamInterface<DamagedValue> {};

TEST_P(DamagedMoneyTest, IsReadAsZeroWithAWarningNamingTheKey) {
    const DamagedValue& c = GetParam();
    Prefs().SetString(c.key, c.stored);
    Gyrell::FactoryDataMgr& roster = Restart();
    EXPECT_EQ(c.read(roster), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, std::string("The save entry \"") + c.key + "\" holds " + c.shown +
                                                            ", which no play can produce; 0 is used."),
              1u);
    EXPECT_EQ(Prefs().GetString(c.key), "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedMoneyTest, ::testing::ValuesIn(kDamagedMoney),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DamagedMoneyTest, AWorldOutsideTheRosterIsReadAsWorldOne) {
    Prefs().SetInt("FacMgr_CurFacID", 99);  // the roster holds three worlds
    Gyrell::FactoryDataMgr& roster = Restart();
    EXPECT_EQ(roster.CurFacID(), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "The save entry \"FacMgr_CurFacID\" names the world 99, which "
                                                       "the roster does not hold; world 1 is used."),
              1u);

    Prefs().SetInt("FacMgr_CurFacID", 3);  // a world of the roster stays as it is
    capture.Clear();
    EXPECT_EQ(Restart().CurFacID(), 3);
    EXPECT_EQ(capture.CountContaining("FacMgr_CurFacID"), 0u);
}

} // namespace
} // namespace model_test
