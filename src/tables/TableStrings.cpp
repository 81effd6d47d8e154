/*
 * Trims, splits and compares cell text byte by byte, changing the case of ASCII letters only.
 * Trimming and splitting return views into the caller's text, so that text must outlive the
 * results, while ToLowerAscii returns a string of its own.
 */
#include "tables/TableStrings.h"

#include <array>
#include <cstddef>

namespace {

// UTF-8 forms of the non-ASCII white space characters.
constexpr std::array<std::string_view, 19> kUnicodeSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Length of the white space character that `text` starts with, 0 when it starts with none.
std::size_t LeadingSpaceLength(std::string_view text) {
    if (text.empty()) return 0;
    if (IsAsciiSpace(text.front())) return 1;
    // Matches the whole byte sequence of a space, as removing single bytes could cut a UTF-8
    // character in half.
    for (std::string_view space : kUnicodeSpaces)
        if (text.starts_with(space)) return space.size();
    return 0;
}

// Every listed sequence starts with a UTF-8 lead byte, so in valid text a match at the end cannot
// begin inside another character.
std::size_t TrailingSpaceLength(std::string_view text) {
    if (text.empty()) return 0;
    if (IsAsciiSpace(text.back())) return 1;
    for (std::string_view space : kUnicodeSpaces)
        if (text.ends_with(space)) return space.size();
    return 0;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

std::string_view TrimTableWhiteSpace(std::string_view text) {
    while (std::size_t n = LeadingSpaceLength(text)) text.remove_prefix(n);
    while (std::size_t n = TrailingSpaceLength(text)) text.remove_suffix(n);
    return text;
}

std::vector<std::string_view> SplitTableText(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        std::size_t at = text.find(separator);
        // With no separator left, `at` is npos and substr takes the rest, so the last piece is
        // kept even when empty: "a;" gives "a" and "".
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    // Lowering ASCII letters never changes the length, so different sizes settle the answer.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}
