#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}
struct LGEventSettingChange;

// Keeps the text on its object showing one interface term in the current language: set when
// the object is shown and again whenever the language changes while it is shown. A term with
// "{0}" is shown with `argument` in its place.
class LocalizeText : public engine::Component {
public:
    void SetTerm(std::string term, std::string argument = {});
    const std::string& term() const { return mTerm; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSettingChange(const LGEventSettingChange&) { Apply(); }
    void Apply();

    std::string mTerm;
    std::string mArgument;
    bool mListening = false;
};
