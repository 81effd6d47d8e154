#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}
struct LGEventSettingChange;

// Keeps the text on its object showing one interface term in the current language: set when
// the object is shown and again whenever the language changes while it is shown. A term with
// "{0}" is shown with `argument` in its place. A translation longer than its rectangle is set
// in a smaller type until it fits on its line (the text's own size is the largest used).
class LocalizeText : public engine::Component {
public:
    void SetTerm(std::string term, std::string argument = {});
    const std::string& term() const { return mTerm; }
    // The size the view gave the text: the largest a fitted translation uses.
    float fullFontSize() const { return mFullSize; }

    void OnEnable() override;
    void OnDisable() override;
    // Shows the term in the current language now, shown or not.
    void Apply();

private:
    void OnSettingChange(const LGEventSettingChange&) { Apply(); }

    std::string mTerm;
    std::string mArgument;
    float mFullSize = 0;  // the text's font size before any fitting
    bool mListening = false;
};
