#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Translates term keys into the current language. Terms come from a tab-separated table in the
// game's table format: a free first line, then "Term" and one column per language ("English",
// "Chinese", ...), then one row per term.
class Localization {
public:
    // Reads the term table at a resource path; false (logged) when it is missing or has no
    // language column. Replaces what was loaded before; the current language is kept when the
    // new table has it, else the first language becomes current.
    static bool LoadTerms(std::string_view resourcePath);
    static bool LoadTermsText(std::string_view text, std::string_view sourceName);
    static void Clear();

    static const std::vector<std::string>& GetAllLanguages() { return sLanguages; }
    static const std::string& CurrentLanguage() { return sCurrent; }
    // False, and nothing changes, for a language the table does not have.
    static bool SetCurrentLanguage(std::string_view language);

    // The term in the current language; an empty cell falls back to the first language; an
    // unknown term gives nothing.
    static std::optional<std::string> TryGetTranslation(std::string_view term);
    // The same, giving the term itself when there is no translation (so a missing text shows
    // its key instead of nothing).
    static std::string GetTranslation(std::string_view term);

private:
    static inline std::vector<std::string> sLanguages;
    static inline std::string sCurrent;
    static inline std::map<std::string, std::vector<std::string>, std::less<>> sTerms;
};

} // namespace engine
