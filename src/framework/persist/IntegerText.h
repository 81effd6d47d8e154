#pragma once

#include <cstdint>
#include <string_view>

namespace Tansy {

// Whole numbers as the save file writes them: plain decimal digits, "-" for negatives.
// Reading accepts leading and trailing white space and one leading "+" or "-"; no grouping,
// no fraction. A value outside the target type's range does not parse. On false `value` is
// left alone.
bool TryParseInt64Text(std::string_view text, std::int64_t& value);
bool TryParseInt32Text(std::string_view text, std::int32_t& value);

} // namespace Tansy
