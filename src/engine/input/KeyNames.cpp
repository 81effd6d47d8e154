/*
 * Decides which strings count as keyboard keys. Names are lower-cased first, then letters, digits,
 * function keys and keypad digits are matched by pattern, and the remaining keys by table lookup.
 */
#include "engine/input/KeyNames.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Keys beyond the letters, digits and function keys, as the platform labels them (lower-cased).
constexpr std::array<std::string_view, 46> kNamedKeys = {
    "space", "escape", "return", "tab", "backspace", "delete", "insert", "home", "end", "page up",
    "page down", "up", "down", "left", "right", "left shift", "right shift", "left ctrl",
    "right ctrl", "left alt", "right alt", "left gui", "right gui", "caps lock", "menu",
    "-", "=", "[", "]", "\\", ";", "'", ",", ".", "/", "`",
    "keypad enter", "keypad +", "keypad -", "keypad *", "keypad /", "keypad .", "print screen",
    "scroll lock", "pause", "numlock",
};

} // namespace

std::string NormalizeKeyName(std::string_view name) {
    std::string out(name);
    // Only ASCII A to Z change, whatever the locale; other bytes, such as those of UTF-8 labels,
    // pass through.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return out;
}

bool IsKnownKeyName(std::string_view raw) {
    std::string name = NormalizeKeyName(raw);
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) return true;
    // "f1" .. "f12"
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            // Refusing at once loses nothing, as no table entry of two or three characters starts
            // with "f".
            if (name[i] < '0' || name[i] > '9') return false;
            n = n * 10 + (name[i] - '0');
        }
        // "f12" builds 1, then 12, and passes; "f13" is out of range, and the leading-zero test
        // refuses "f01".
        return n >= 1 && n <= 12 && name[1] != '0';
    }
    // "keypad 0" .. "keypad 9"
    if (name.size() == 8 && name.starts_with("keypad ") && name[7] >= '0' && name[7] <= '9') return true;
    // Punctuation and names like "keypad +" get this far; an empty name matches no entry.
    return std::find(kNamedKeys.begin(), kNamedKeys.end(), name) != kNamedKeys.end();
}

} // namespace engine
