#include "SceneFixture.h"

#include "engine/core/GameObject.h"
#include "tables/RefHero.h"

#include <string>

namespace {

// A ball row naming a template nobody made: the ball is drawn as the plain stand-in ball, the
// row is named in the log once, and the ball rolls and earns as any other.
class SceneBadDataTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        row = Gyrell::RefHero::CacheMap().Find(1);  // world 1, level 1
        ASSERT_NE(row, nullptr);
        saved = row->Template_Normal();
        row->SetTemplate_Normal("Ball_Nowhere");
    }
    void TearDown() override {
        if (row) row->SetTemplate_Normal(saved);
        SceneFixture::TearDown();
    }
    Gyrell::RefHero* row = nullptr;
    std::string saved;
    engine::LogCapture log;
};

TEST_F(SceneBadDataTest, ABallWithoutItsTemplateRollsAsTheStandInBall) {
    Summon(1);
    ASSERT_TRUE(RunUntil([&] { return AllRolling(); }, 5));
    for (const auto& [id, hero] : View()->mHeros()) EXPECT_EQ(hero->gameObject().name(), "FallbackHero(Clone)") << id;
    EXPECT_EQ(log.CountContaining("no ball template \"Gyrell/Hero/Ball_Nowhere\""), 1u);
    EXPECT_EQ(log.CountContaining("Refdata/Hero row 1"), 1u);
    Seconds(30);
    EXPECT_TRUE(AllRolling());
    EXPECT_GT(World().mCoinBean().mCoin(), 0);
}

} // namespace
