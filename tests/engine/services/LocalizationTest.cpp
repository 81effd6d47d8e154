/*
 * Checks that tab-separated term tables load into static localization state and that lookups fall
 * back sensibly. Each test clears that state first, loads a table, then switches language and
 * looks terms up. A lookup tries the current language, then English, then returns the key itself.
 */
#include "engine/core/Log.h"
#include "engine/services/Localization.h"

#include <gtest/gtest.h>

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Localization::Clear();
    }
};

TEST_F(LocalizationTest, TranslatesInTheCurrentLanguageWithFallbacks) {
    // The first line is a title and the second names the languages, the first of which becomes
    // current. Blank lines are skipped, and the carriage returns must not end up in the last
    // column.
    ASSERT_TRUE(engine::Localization::LoadTermsText("terms\r\n"
                                                    "Term\tEnglish\tChinese\r\n"
                                                    "\r\n"
                                                    "Tip_NoCoin\tNot enough coins\t金币不足\r\n"
                                                    "Tip_OnlyEnglish\tHello\t\r\n",
                                                    "test"));
    EXPECT_EQ(engine::Localization::GetAllLanguages(), (std::vector<std::string>{"English", "Chinese"}));
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
    EXPECT_EQ(engine::Localization::GetTranslation("Tip_NoCoin"), "Not enough coins");
    EXPECT_TRUE(engine::Localization::SetCurrentLanguage("Chinese"));
    EXPECT_EQ(engine::Localization::GetTranslation("Tip_NoCoin"), "金币不足");
    EXPECT_EQ(engine::Localization::GetTranslation("Tip_OnlyEnglish"), "Hello");
    EXPECT_FALSE(engine::Localization::TryGetTranslation("Tip_Unknown"));
    EXPECT_EQ(engine::Localization::GetTranslation("Tip_Unknown"), "Tip_Unknown");
    // A refused language leaves the current one in place.
    EXPECT_FALSE(engine::Localization::SetCurrentLanguage("Klingon"));
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Chinese");
}

TEST_F(LocalizationTest, ATableWithoutLanguagesIsRefused) {
    engine::LogCapture capture;
    // With no header row there are no languages, so this load and the missing file each log one
    // error.
    EXPECT_FALSE(engine::Localization::LoadTermsText("only a title\n", "empty"));
    EXPECT_FALSE(engine::Localization::LoadTerms("Nowhere/Terms"));
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 2u);
}

} // namespace
