/*
 * A new term, a language change and enabling the object share one path, Apply: translate, fill in
 * the argument, write the text, then shrink it to the rectangle's width.
 */
#include "ui/LocalizeText.h"

#include "engine/core/GameObject.h"
#include "engine/services/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/AppEvents.h"
#include "framework/events/EventManager.h"


void LocalizeText::SetTerm(std::string term, std::string argument) {
    mTerm = std::move(term);
    mArgument = std::move(argument);
    Apply();
}

void LocalizeText::OnEnable() {
    Tansy::EventManager::AddListener<LGEventSettingChange>(this, &LocalizeText::OnSettingChange);
    mListening = true;
    Apply();
}

void LocalizeText::OnDisable() {
    if (!mListening) return;
    Tansy::EventManager::RemoveListener<LGEventSettingChange>(this, &LocalizeText::OnSettingChange);
    mListening = false;
}

void LocalizeText::Apply() {
    engine::Text* text = gameObject().GetComponent<engine::Text>();
    if (!text || mTerm.empty()) return;
    std::string translation = engine::Localization::GetTranslation(mTerm);
    // A plain replacement: a translation with a stray brace must not stop the game.
    if (const std::size_t at = translation.find("{0}"); !mArgument.empty() && at != std::string::npos)
        translation.replace(at, 3, mArgument);
    text->SetText(std::move(translation));
    // Captured once, before any shrinking, and restored on each pass. Otherwise a short
    // translation after a long one would stay small, and the width below would be measured at the
    // wrong size.
    if (mFullSize <= 0) mFullSize = text->fontSize();
    text->SetFontSize(mFullSize);
    // With room 200, wanted 250 and full size 40, the size becomes 40 * 200 / 250 * 0.98 = 31.36,
    // leaving about 2% free.
    const float room = text->rectTransform().rect().width;
    const float wanted = text->PreferredSize().x;
    // Glyph widths scale with the size, so one step fits the line.
    if (wanted > room && room > 0) text->SetFontSize(mFullSize * room / wanted * 0.98f);
}
