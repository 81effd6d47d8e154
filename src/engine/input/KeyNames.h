#pragma once

#include <string>
#include <string_view>

namespace engine {

// Keys are known by name, in lower case: "a".."z", "0".."9", "space", "escape", "return",
// "tab", "backspace", "up", "down", "left", "right", "left shift", "f1", ... The platform's
// labels ("Space", "Left Shift") become these names by lower-casing.
std::string NormalizeKeyName(std::string_view name);
// The name (after normalising) is one of the keys a keyboard has; scripts refuse others.
bool IsKnownKeyName(std::string_view name);

} // namespace engine
