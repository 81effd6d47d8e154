/*
 * Converts typed key values to preferences entries and back. The constructors hand name and
 * default to CfgKey, then call LoadStoredVal, which comes back into the class's own LoadVal;
 * assignments and Save go out through SaveVal. Single values pass straight to LocalSave, while a
 * list becomes one string entry that Join writes and Split cuts up again. The two number lists
 * share ParseNumberList and differ in the item parser they give it.
 */
#include "framework/persist/CfgKeys.h"

#include "framework/persist/DoubleText.h"
#include "framework/persist/IntegerText.h"

#include <optional>
#include <string_view>

namespace Tansy {

namespace {

// Items are written unescaped, so to read back unchanged an item must not contain this pair, nor
// end in a comma when another item follows. A single inner comma is fine: {"a,b", "c"} is stored
// as "a,b,,c" and splits into the same two items.
constexpr std::string_view kStrListSeparator = ",,";
constexpr char kNumberListSeparator = ',';

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

// The separator goes between items, never after the last: {1, 2, 3} with "," gives "1,2,3". An
// empty list gives empty text.
template <class List, class Format>
std::string Join(const List& items, std::string_view separator, Format format) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += separator;
        text += format(items[i]);
    }
    return text;
}

// Calls `take` with every piece between separators, scanning left to right.
template <class Take>
void Split(std::string_view text, std::string_view separator, Take take) {
    // `take` runs at least once: empty text yields one empty piece, and "a,," split on ",," yields
    // "a" and then an empty piece. Callers decide what an empty piece means.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            take(text.substr(start));
            return;
        }
        take(text.substr(start, end - start));
        start = end + separator.size();
    }
}

// Number lists: blank text means "no list stored" and gives the default; otherwise every piece
// that parses is kept in order.
template <class Number, class Parse>
std::vector<Number> ParseNumberList(const std::string& key, const std::vector<Number>& defaultVal, Parse parse) {
    const std::optional<std::string> text = LocalSave::TryGetString(key);
    if (!text || IsBlank(*text)) return defaultVal;
    // From here on the default is out of play: "1,x,3" gives {1, 3}, and a text such as "x" gives
    // an empty list.
    std::vector<Number> items;
    Split(*text, std::string_view(&kNumberListSeparator, 1), [&](std::string_view piece) {
        Number value{};
        if (parse(piece, value)) items.push_back(value);
    });
    return items;
}

} // namespace

// LoadStoredVal passes the current value as the default, so it must run after the base has stored
// `defaultValue`. If a further subclass calls it again, its LoadVal receives whatever this first
// load left there.
IntCfgKey::IntCfgKey(std::string key, int defaultValue) : CfgKey(std::move(key), defaultValue) { LoadStoredVal(); }
void IntCfgKey::SaveVal(const std::string& key, const int& val) { LocalSave::SetInt(key, val); }
int IntCfgKey::LoadVal(const std::string& key, const int& defaultVal) { return LocalSave::GetInt(key, defaultVal); }

BoolCfgKey::BoolCfgKey(std::string key, bool defaultValue) : CfgKey(std::move(key), defaultValue) { LoadStoredVal(); }
void BoolCfgKey::SaveVal(const std::string& key, const bool& val) { LocalSave::SetBool(key, val); }
bool BoolCfgKey::LoadVal(const std::string& key, const bool& defaultVal) { return LocalSave::GetBool(key, defaultVal); }

FloatCfgKey::FloatCfgKey(std::string key, float defaultValue) : CfgKey(std::move(key), defaultValue) {
    LoadStoredVal();
}
void FloatCfgKey::SaveVal(const std::string& key, const float& val) { LocalSave::SetFloat(key, val); }
float FloatCfgKey::LoadVal(const std::string& key, const float& defaultVal) {
    return LocalSave::GetFloat(key, defaultVal);
}

DoubleCfgKey::DoubleCfgKey(std::string key, double defaultValue) : CfgKey(std::move(key), defaultValue) {
    LoadStoredVal();
}
void DoubleCfgKey::SaveVal(const std::string& key, const double& val) { LocalSave::SetDouble(key, val); }
double DoubleCfgKey::LoadVal(const std::string& key, const double& defaultVal) {
    // The default goes through the text form too, so a fresh key and a reloaded one agree.
    double rounded = defaultVal;
    // For a default of 0.1 + 0.2 the text is "0.3", so `rounded` becomes 0.3, the same value a
    // reload of the saved text would give.
    TryParseDoubleText(DoubleToText(defaultVal), rounded);
    return LocalSave::GetDouble(key, rounded);
}

LongCfgKey::LongCfgKey(std::string key, std::int64_t defaultValue) : CfgKey(std::move(key), defaultValue) {
    LoadStoredVal();
}
void LongCfgKey::SaveVal(const std::string& key, const std::int64_t& val) { LocalSave::SetLong(key, val); }
std::int64_t LongCfgKey::LoadVal(const std::string& key, const std::int64_t& defaultVal) {
    return LocalSave::GetLong(key, defaultVal);
}

StringCfgKey::StringCfgKey(std::string key, std::string defaultValue)
    : CfgKey(std::move(key), std::move(defaultValue)) {
    LoadStoredVal();
}
void StringCfgKey::SaveVal(const std::string& key, const std::string& val) { LocalSave::SetString(key, val); }
std::string StringCfgKey::LoadVal(const std::string& key, const std::string& defaultVal) {
    // A stored empty string is a real value and is returned as such; the default stands in for a
    // missing one.
    return LocalSave::TryGetString(key).value_or(defaultVal);
}

StrListCfgKey::StrListCfgKey(std::string key, std::vector<std::string> defaultValue)
    : CfgKey(std::move(key), std::move(defaultValue)) {
    LoadStoredVal();
}
void StrListCfgKey::SaveVal(const std::string& key, const std::vector<std::string>& val) {
    LocalSave::SetString(key, Join(val, kStrListSeparator, [](const std::string& item) { return item; }));
}
std::vector<std::string> StrListCfgKey::LoadVal(const std::string& key, const std::vector<std::string>& defaultVal) {
    // Unlike the number lists, stored empty text is an empty list, not "use the default".
    const std::optional<std::string> text = LocalSave::TryGetString(key);
    if (!text) return defaultVal;
    std::vector<std::string> items;
    Split(*text, kStrListSeparator, [&](std::string_view piece) {
        // An empty list is saved as empty text, which Split reports as one empty piece. Dropping
        // it here is what brings the empty list back.
        if (!piece.empty()) items.emplace_back(piece);
    });
    return items;
}

IntListCfgKey::IntListCfgKey(std::string key, std::vector<int> defaultValue)
    : CfgKey(std::move(key), std::move(defaultValue)) {
    LoadStoredVal();
}
void IntListCfgKey::SaveVal(const std::string& key, const std::vector<int>& val) {
    LocalSave::SetString(key, Join(val, std::string_view(&kNumberListSeparator, 1),
                                   [](int item) { return std::to_string(item); }));
}
std::vector<int> IntListCfgKey::LoadVal(const std::string& key, const std::vector<int>& defaultVal) {
    // The parser trims white space and checks the range, so "1, 2" gives {1, 2} and "1,3000000000"
    // gives {1}.
    return ParseNumberList<int>(key, defaultVal,
                                [](std::string_view piece, int& value) { return TryParseInt32Text(piece, value); });
}

DoubleListCfgKey::DoubleListCfgKey(std::string key, std::vector<double> defaultValue)
    : CfgKey(std::move(key), std::move(defaultValue)) {
    LoadStoredVal();
}
void DoubleListCfgKey::SaveVal(const std::string& key, const std::vector<double>& val) {
    // The comma can separate items because DoubleToText never groups digits and uses "." as its
    // point: {1234.5, 0.25} becomes "1234.5,0.25".
    LocalSave::SetString(key, Join(val, std::string_view(&kNumberListSeparator, 1), [](double d) { return DoubleToText(d); }));
}
std::vector<double> DoubleListCfgKey::LoadVal(const std::string& key, const std::vector<double>& defaultVal) {
    return ParseNumberList<double>(
        key, defaultVal, [](std::string_view piece, double& value) { return TryParseDoubleText(piece, value); });
}

} // namespace Tansy
