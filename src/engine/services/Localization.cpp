/*
 * Parses a tab-separated term table and looks texts up by term and current language. LoadTerms
 * fetches the asset and hands its text to LoadTermsText, which fills the static language list and
 * term map. A language's position in that list is also the position of its text in each term's
 * row, so the two are replaced together. Lookups go through TryGetTranslation, and GetTranslation
 * adds the fallback to the key.
 */
#include "engine/services/Localization.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Blank cells are kept so that columns stay aligned: "a", tab, tab, "b" gives "a", "" and "b".
// There is at least one cell, even for an empty line, so cells[0] can be read without a check.
std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        cells.emplace_back(Trim(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start)));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return cells;
}

} // namespace

bool Localization::LoadTerms(std::string_view resourcePath) {
    auto text = Resources::LoadText(resourcePath);
    if (!text) {
        Log::Error("Localization: no term table at " + std::string(resourcePath));
        return false;
    }
    return LoadTermsText(*text, resourcePath);
}

bool Localization::LoadTermsText(std::string_view text, std::string_view sourceName) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Empty lines are dropped here; a carriage return left at a line's end goes later, when
        // the cells are trimmed.
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Checked before anything is replaced, so a refused table leaves the loaded one in place. It
    // also guarantees at least one language for front() below.
    if (lines.size() < 2 || SplitTabs(lines[1]).size() < 2) {
        Log::Error("Localization: " + std::string(sourceName) + " has no language columns");
        return false;
    }
    std::vector<std::string> header = SplitTabs(lines[1]);
    sLanguages.assign(header.begin() + 1, header.end());
    sTerms.clear();
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (Trim(lines[i]).empty()) continue;
        std::vector<std::string> cells = SplitTabs(lines[i]);
        if (cells[0].empty()) continue;
        // Pads short rows and cuts long ones, so an index into sLanguages fits each row. With the
        // header Term, English, Chinese, a row holding only "hello" and "Hi" stores "Hi" and "".
        cells.resize(header.size());
        // When a term appears twice, the later row wins.
        sTerms[cells[0]] = std::vector<std::string>(cells.begin() + 1, cells.end());
    }
    if (std::find(sLanguages.begin(), sLanguages.end(), sCurrent) == sLanguages.end()) sCurrent = sLanguages.front();
    return true;
}

void Localization::Clear() {
    sLanguages.clear();
    sTerms.clear();
    sCurrent.clear();
}

bool Localization::SetCurrentLanguage(std::string_view language) {
    if (std::find(sLanguages.begin(), sLanguages.end(), language) == sLanguages.end()) return false;
    sCurrent = std::string(language);
    return true;
}

std::optional<std::string> Localization::TryGetTranslation(std::string_view term) {
    auto it = sTerms.find(term);
    if (it == sTerms.end()) return std::nullopt;
    auto lang = std::find(sLanguages.begin(), sLanguages.end(), sCurrent);
    // With English and Chinese loaded and Chinese current, the index is 1; for the row "Hi", ""
    // that cell is empty, so "Hi" is returned.
    std::size_t index = lang == sLanguages.end() ? 0 : static_cast<std::size_t>(lang - sLanguages.begin());
    const std::string& text = it->second[index];
    if (!text.empty()) return text;
    return it->second.empty() ? std::string() : it->second.front();
}

std::string Localization::GetTranslation(std::string_view term) {
    // The key is returned only for a term that has no row.
    return TryGetTranslation(term).value_or(std::string(term));
}

} // namespace engine
