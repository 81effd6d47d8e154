#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace Tansy {

// Typed reads and writes of the preferences store (engine::PlayerPrefs) as plain functions.
// Doubles are kept as double text and 64-bit integers as decimal text, the same forms the
// persistent keys use. Writes touch memory only; the data manager flushes.
class LocalSave {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    // Any key {fmt} can format ("{}") names its entry by that text.
    template <class K>
        requires(!std::is_convertible_v<const K&, std::string> && fmt::is_formattable<K>::value)
    static int GetInt(const K& key, int defaultValue = 0) {
        return GetInt(fmt::format("{}", key), defaultValue);
    }
    template <class K>
        requires(!std::is_convertible_v<const K&, std::string> && fmt::is_formattable<K>::value)
    static void SetInt(const K& key, int value) {
        SetInt(fmt::format("{}", key), value);
    }

    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    // The text of a string entry; nothing when the entry is absent or holds another type.
    static std::optional<std::string> TryGetString(const std::string& key);

    // True only when the stored integer is exactly 1; an absent entry gives the default.
    static bool GetBool(const std::string& key, bool defaultValue = false);
    // Stores 1 or 0.
    static void SetBool(const std::string& key, bool value);

    // Absent entry: `val` as given; text that does not parse: 0.
    static double GetDouble(const std::string& key, double val = 0);
    static void SetDouble(const std::string& key, double val);
    // Absent entry: `val`; text that does not parse: 0.
    static std::int64_t GetLong(const std::string& key, std::int64_t val = 0);
    static void SetLong(const std::string& key, std::int64_t val);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

} // namespace Tansy
