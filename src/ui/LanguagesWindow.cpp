/*
 * Lets the player pick a language from a fixed set of buttons. InitCtrl numbers the buttons once,
 * OnPreOpen labels them from the language list at each opening, and a press looks its number up in
 * that list again. Button numbers and list positions therefore have to agree.
 */
#include "ui/LanguagesWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/DataMgr.h"

#include <fmt/format.h>

namespace {

// The text of a language button: the first text below it.
engine::Text* FindText(engine::Transform& node) {
    // Searches depth first: a child's own text wins over those below it, and its whole subtree
    // comes before the next sibling. The node itself isn't examined, and null means no text was
    // found.
    for (int i = 0; i < node.childCount(); ++i) {
        engine::Transform& child = *node.GetChild(i);
        if (auto* text = child.gameObject().GetComponent<engine::Text>()) return text;
        if (engine::Text* deeper = FindText(child)) return deeper;
    }
    return nullptr;
}

} // namespace

void LanguagesWindow::InitCtrl() {
    mLanguagesArtWin = gameObject().GetComponent<SXArt::LanguagesArtWin>();
    if (!mLanguagesArtWin) mLanguagesArtWin = &gameObject().AddComponent<SXArt::LanguagesArtWin>();
    SXArt::LanguagesArtWin& art = *mLanguagesArtWin;
    if (art.mBtnContainer) {
        for (int i = 0; i < art.mBtnContainer->childCount(); ++i) {
            auto* button = art.mBtnContainer->GetChild(i)->gameObject().GetComponent<engine::Button>();
            if (!button) continue;
            // Counts buttons rather than children, so a child without a button leaves no gap:
            // button, plain child, button get 0, none, 1.
            const int index = static_cast<int>(mButtons.size());
            button->onClick().AddListener([this, index] { OnSelectLang(index); });
            mButtons.push_back(button);
        }
    }
    if (art.mBtnClose) art.mBtnClose->onClick().AddListener([this] { CloseWindow(); });
}

void LanguagesWindow::OnPreOpen() {
    engine::Log::Info("LanguagesWindow PreOpen");
    const std::vector<std::string>& langs = engine::Localization::GetAllLanguages();
    engine::Log::Info(fmt::format("Refresh langs {0}", langs.size()));
    for (std::size_t i = 0; i < mButtons.size(); ++i) {
        engine::GameObject& object = mButtons[i]->gameObject();
        // With 10 buttons and 7 languages, buttons 0 to 6 are shown and 7 to 9 hidden. Languages
        // beyond the last button are not offered.
        const bool shown = i < langs.size();
        object.SetActive(shown);
        if (!shown) continue;
        if (engine::Text* text = FindText(object.transform())) text->SetText(langs[i]);
    }
}

// Closes first, so the window goes away even when the index has no language and the setting stays
// unchanged.
void LanguagesWindow::OnSelectLang(int index) {
    CloseWindow();
    const std::vector<std::string>& langs = engine::Localization::GetAllLanguages();
    if (index < 0 || static_cast<std::size_t>(index) >= langs.size()) return;
    engine::Log::Info(fmt::format("OnSelectLang {0}=>{1}", index, langs[static_cast<std::size_t>(index)]));
    DataMgr::Instance()->SetmLaungue(langs[static_cast<std::size_t>(index)]);
}
