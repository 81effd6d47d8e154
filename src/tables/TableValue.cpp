/*
 * Adapts the number and truth-value parsers to typed cell reads: good text comes back as a value,
 * bad text as nothing plus a short reason. Empty text depends on the type: 32-bit integers and
 * floats read it as zero and strings keep it, while 64-bit integers and booleans reject it.
 */
#include "tables/TableValue.h"

#include "tables/TableNumbers.h"

namespace {

// Meant for failed results: whatever is not OutOfRange is described as a format error.
const char* DescribeIntegerFailure(NumberParse result, int bits) {
    if (result == NumberParse::OutOfRange) return bits == 32 ? "outside the range of a 32-bit integer"
                                                             : "outside the range of a 64-bit integer";
    return "not an integer";
}

} // namespace

std::optional<std::int32_t> TableValue<std::int32_t>::Parse(std::string_view trimmed, std::string& failure) {
    if (trimmed.empty()) return 0;
    std::int32_t value = 0;
    NumberParse result = ParseTableInt32(trimmed, value);
    if (result == NumberParse::Ok) return value;
    // Written only on failure; after a success the caller's `failure` text is unchanged.
    failure = DescribeIntegerFailure(result, 32);
    return std::nullopt;
}

std::optional<std::int64_t> TableValue<std::int64_t>::Parse(std::string_view trimmed, std::string& failure) {
    std::int64_t value = 0;
    NumberParse result = ParseTableInt64(trimmed, value);
    if (result == NumberParse::Ok) return value;
    failure = DescribeIntegerFailure(result, 64);
    return std::nullopt;
}

std::optional<float> TableValue<float>::Parse(std::string_view trimmed, std::string& failure) {
    // The parser would reject empty text, so it is handled first. "0" is a shortcut to the same
    // value.
    if (trimmed.empty() || trimmed == "0") return 0.0f;
    float value = 0;
    NumberParse result = ParseTableFloat(trimmed, value);
    if (result == NumberParse::Ok) return value;
    failure = result == NumberParse::OutOfRange ? "outside the range of a float" : "not a decimal number";
    return std::nullopt;
}

std::optional<bool> TableValue<bool>::Parse(std::string_view trimmed, std::string& failure) {
    bool value = false;
    if (ParseTableBool(trimmed, value)) return value;
    failure = "neither true nor false";
    return std::nullopt;
}

std::optional<std::string> TableValue<std::string>::Parse(std::string_view trimmed, std::string& /*failure*/) {
    return std::string(trimmed);
}
