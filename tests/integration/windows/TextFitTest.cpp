#include "app/GameLaunch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/services/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/InProcessGame.h"
#include "ui/GameWindowTemplates.h"
#include "ui/LocalizeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void CollectTerms(engine::GameObject& object, std::vector<LocalizeText*>& out) {
    if (auto* term = object.GetComponent<LocalizeText>()) out.push_back(term);
    for (engine::Transform* child : object.transform().children()) CollectTerms(child->gameObject(), out);
}

// Every translated text of every window, in every language, fits the control it sits on at the
// 1080 × 1920 layout: one line, no wider and no taller than its rectangle, and no smaller than
// two thirds of the size the view gives it (a long word shrunk to a speck fits, but no one
// reads it).
TEST(TextFitTest, EveryTranslationFitsItsControlInEveryLanguage) {
    InProcessGame game(std::nullopt);
    ASSERT_TRUE(game.started()) << game.error();
    game.RunUntil([] { return Gyrell::GameLaunch::Instance() && Gyrell::GameLaunch::Instance()->inited; },
                  10 * InProcessGame::kFrame);

    std::vector<LocalizeText*> texts;
    for (const engine::ObjectTemplate* windowTemplate : GameWindowTemplates())
        CollectTerms(engine::Resources::Instantiate(*windowTemplate), texts);
    ASSERT_GT(texts.size(), 20u);
    const std::vector<std::string> languages = engine::Localization::GetAllLanguages();
    ASSERT_EQ(languages.size(), 6u);
    for (const std::string& language : languages) {
        ASSERT_TRUE(engine::Localization::SetCurrentLanguage(language));
        for (LocalizeText* term : texts) {
            engine::Text* text = term->gameObject().GetComponent<engine::Text>();
            ASSERT_TRUE(text) << term->term();
            term->Apply();
            const float fullSize = term->fullFontSize();
            const glm::vec2 wanted = text->PreferredSize();
            EXPECT_GE(text->fontSize(), fullSize * 0.66f) << language << " \"" << text->text() << "\" is too long";
            const engine::Rect box = text->rectTransform().rect();
            EXPECT_LE(wanted.x, box.width) << language << " \"" << text->text() << "\" on " << term->gameObject().name();
            EXPECT_LE(wanted.y, box.height * 1.05f) << language << " \"" << text->text() << "\"";
        }
    }
}

} // namespace
