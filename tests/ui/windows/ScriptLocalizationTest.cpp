/*
 * Loads the shipped translation table, or a tiny one written in the test, and reads it both
 * through the optional lookup and through the named accessors. The table, the current language and
 * the resource root are shared engine state, so a test loads its table and picks its language
 * before it reads a text.
 */
#include "engine/core/Resources.h"
#include "game/rewards/RewardsFixture.h"
#include "ui/ScriptLocalization.h"

namespace {

using ScriptLocalizationTest = RewardsFixture;

TEST_F(ScriptLocalizationTest, TheShippedTableTranslatesEveryTermTheGameReads) {
    const std::filesystem::path oldRoot = engine::Resources::Root();
    engine::Resources::SetRoot(GYRELL_SOURCE_DIR "/assets");
    const bool loaded = engine::Localization::LoadTerms("Gyrell/" + std::string(ScriptLocalization::kTermsPath));
    // Put back before the assertion, which would otherwise leave the test early with the root
    // still changed.
    engine::Resources::SetRoot(oldRoot);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
    // The optional lookup is used because an accessor answers a missing term with the term's name,
    // which would hide the gap.
    for (std::string_view term : ScriptLocalization::kTerms)
        EXPECT_TRUE(engine::Localization::TryGetTranslation(term).has_value()) << term;
    EXPECT_EQ(ScriptLocalization::Add_0_Level_Ball(), "Add {0} Level Ball!");
    EXPECT_EQ(ScriptLocalization::Msg_NoEnoughtGold(), "Not enough coins!");
}

// Every language of the shipped table has every term, and a composite format keeps its one
// placeholder: a translation that lost "{0}" would show a reward without its number.
TEST_F(ScriptLocalizationTest, EveryShippedLanguageTranslatesEveryTermAndKeepsItsPlaceholder) {
    const std::filesystem::path oldRoot = engine::Resources::Root();
    engine::Resources::SetRoot(GYRELL_SOURCE_DIR "/assets");
    ASSERT_TRUE(engine::Localization::LoadTerms("Gyrell/" + std::string(ScriptLocalization::kTermsPath)));
    engine::Resources::SetRoot(oldRoot);
    EXPECT_EQ(engine::Localization::GetAllLanguages(),
              (std::vector<std::string>{"English", "Español", "Deutsch", "Français", "Português", "Русский"}));
    for (const std::string& language : engine::Localization::GetAllLanguages()) {
        ASSERT_TRUE(engine::Localization::SetCurrentLanguage(language));
        for (std::string_view term : ScriptLocalization::kTerms) {
            const std::optional<std::string> text = engine::Localization::TryGetTranslation(term);
            ASSERT_TRUE(text.has_value() && !text->empty()) << language << ": " << term;
            // A term is a format when its own name holds "{0}", so the comparison catches a lost
            // placeholder and also one added to a plain text.
            const bool isFormat = term.find("{0}") != std::string_view::npos;
            EXPECT_EQ(text->find("{0}") != std::string::npos, isFormat) << language << ": " << term << " -> " << *text;
        }
    }
    engine::Localization::SetCurrentLanguage("Русский");
    EXPECT_EQ(ScriptLocalization::Settings(), "Настройки");
}

TEST_F(ScriptLocalizationTest, AMissingTermShowsItsName) {
    // Tab-separated: a header naming the languages, then one row for Boost. Msg_CheckFailed has no
    // row, so its accessor has to fall back to the name.
    engine::Localization::LoadTermsText("t\nTerm\tEnglish\tChinese\nBoost\tBoost\t加速\n", "test");
    engine::Localization::SetCurrentLanguage("Chinese");
    EXPECT_EQ(ScriptLocalization::Boost(), "加速");
    EXPECT_EQ(ScriptLocalization::Msg_CheckFailed(), "Msg_CheckFailed");
}

} // namespace
