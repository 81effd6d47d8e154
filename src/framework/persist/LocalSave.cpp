/*
 * Forwards each typed read and write to the one engine preferences store, holding no state of its
 * own. Integers, floats and strings pass straight through, while the types without a call of their
 * own here are converted: booleans travel as integers, doubles and 64-bit integers as text. Reads
 * of that text go through TryGetString, so an entry of another type counts as absent.
 */
#include "framework/persist/LocalSave.h"

#include "engine/prefs/PrefsStore.h"
#include "framework/persist/DoubleText.h"
#include "framework/persist/IntegerText.h"

namespace Tansy {

namespace {
engine::PrefsStore& Store() { return engine::PlayerPrefs::Store(); }
} // namespace

int LocalSave::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void LocalSave::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }

float LocalSave::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void LocalSave::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }

std::string LocalSave::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void LocalSave::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }

std::optional<std::string> LocalSave::TryGetString(const std::string& key) {
    // The type is checked before the read, so an entry saved with SetInt or SetFloat yields
    // nothing here, and GetDouble and GetLong then return the caller's default.
    if (Store().TypeOf(key) != engine::PrefType::String) return std::nullopt;
    return Store().GetString(key);
}

bool LocalSave::GetBool(const std::string& key, bool defaultValue) {
    // The default is turned into 1 or 0 so that it passes the same comparison as a stored value; a
    // stored 2 reads as false whatever the default.
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}
void LocalSave::SetBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }

double LocalSave::GetDouble(const std::string& key, double val) {
    const std::optional<std::string> text = TryGetString(key);
    if (!text) return val;
    double parsed = 0;
    return TryParseDoubleText(*text, parsed) ? parsed : 0;
}
void LocalSave::SetDouble(const std::string& key, double val) {
    // Coin balances are written on every earning: no temporary string.
    DoubleTextBuffer buffer;
    Store().SetString(key, DoubleToText(val, buffer));
}

std::int64_t LocalSave::GetLong(const std::string& key, std::int64_t val) {
    const std::optional<std::string> text = TryGetString(key);
    if (!text) return val;
    std::int64_t parsed = 0;
    return TryParseInt64Text(*text, parsed) ? parsed : 0;
}
// to_string writes plain digits with a leading minus for negatives, such as -42, which is a form
// TryParseInt64Text reads.
void LocalSave::SetLong(const std::string& key, std::int64_t val) { Store().SetString(key, std::to_string(val)); }

bool LocalSave::HasKey(const std::string& key) { return Store().HasKey(key); }
void LocalSave::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void LocalSave::DeleteAll() { Store().DeleteAll(); }

} // namespace Tansy
