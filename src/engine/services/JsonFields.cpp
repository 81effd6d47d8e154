/*
 * Copies optional JSON fields over defaults the caller has already set. Each reader looks the
 * field up, returns quietly if it is absent, checks its type and only then writes; a mismatch goes
 * to Warn and leaves the output alone. The object is held by reference, so it must outlive the
 * reader.
 */
#include "engine/services/JsonFields.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {

JsonFields::JsonFields(const nlohmann::json& object, std::string where) : mObject(object), mWhere(std::move(where)) {}

void JsonFields::Warn(const char* name, std::string_view expected) const {
    Log::Warning(mWhere + ": \"" + name + "\" should be " + std::string(expected) + "; the default is kept");
}

void JsonFields::Read(const char* name, bool& out) const {
    // On a value that is not an object, find gives end(), so each field then counts as missing.
    auto it = mObject.find(name);
    if (it == mObject.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else Warn(name, "true or false");
}

void JsonFields::Read(const char* name, int& out) const {
    auto it = mObject.find(name);
    if (it == mObject.end()) return;
    // The range is tested on the wide value before narrowing: 3000000000 is above 2147483647 and
    // is refused. 3.0 is refused too, since JSON numbers with a fraction part are not integers.
    if (it->is_number_integer() && it->get<long long>() >= std::numeric_limits<int>::min() &&
        it->get<long long>() <= std::numeric_limits<int>::max())
        out = it->get<int>();
    else Warn(name, "a whole number");
}

void JsonFields::Read(const char* name, double& out) const {
    auto it = mObject.find(name);
    if (it == mObject.end()) return;
    if (it->is_number() && std::isfinite(it->get<double>())) out = it->get<double>();
    else Warn(name, "a number");
}

void JsonFields::Read(const char* name, float& out) const {
    double value = out;
    auto it = mObject.find(name);
    if (it == mObject.end()) return;
    // Converting a double beyond the float range is undefined, so 1e39 must be refused before the
    // cast.
    if (it->is_number() && std::abs(it->get<double>()) <= std::numeric_limits<float>::max()) {
        Read(name, value);
        out = static_cast<float>(value);
    } else {
        Warn(name, "a number");
    }
}

// The result tells ReadName whether there is a text to parse; on false, out is untouched.
bool JsonFields::ReadText(const char* name, std::string& out) const {
    auto it = mObject.find(name);
    if (it == mObject.end()) return false;
    if (!it->is_string()) {
        Warn(name, "a text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

void JsonFields::Read(const char* name, std::string& out) const { ReadText(name, out); }

void JsonFields::Read(const char* name, std::vector<std::string>& out) const {
    auto it = mObject.find(name);
    if (it == mObject.end()) return;
    bool texts = it->is_array();
    // Items are checked first because converting a list with a non-text item would throw. One bad
    // item keeps the whole default list; an empty array passes and replaces it.
    if (texts)
        for (const auto& item : *it) texts = texts && item.is_string();
    if (!texts) {
        Warn(name, "a list of texts");
        return;
    }
    out = it->get<std::vector<std::string>>();
}

const nlohmann::json* JsonFields::Object(const char* name) const {
    auto it = mObject.find(name);
    if (it == mObject.end()) return nullptr;
    // Points into the parent document, so it is valid only while that document lives unchanged.
    if (it->is_object()) return &*it;
    Warn(name, "an object");
    return nullptr;
}

} // namespace engine
