#pragma once

#include "ui/ArtViews.h"
#include "ui/BaseWindow.h"

#include <vector>

namespace engine {
class Button;
}

// The list of the languages the term table offers; choosing one closes the list, stores the
// choice and every interface text follows it.
class LanguagesWindow : public BaseWindowWrapper<LanguagesWindow> {
public:
    // Closes the list; an index past the offered languages changes nothing else.
    void OnSelectLang(int index);
    const std::vector<engine::Button*>& mBtns() const { return mButtons; }

protected:
    void InitCtrl() override;
    void OnPreOpen() override;

private:
    SXArt::LanguagesArtWin* mLanguagesArtWin = nullptr;
    std::vector<engine::Button*> mButtons;
};
