/*
 * Copies fields of a JSON section into typed variables, with the overload chosen by the target's
 * type. Each Read asks Find for the value, returns without a message if the field is absent,
 * checks its type and only then assigns; a mismatch goes to Fail. The overloads for lists, maps
 * and vectors check every element before they touch the target, so one bad element never leaves it
 * half filled.
 */
#pragma once

#include "engine/core/Log.h"
#include "framework/util/EnumNames.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

// The settings file's field reader, apart from the launcher and the data manager it fills so
// that it can be checked (and fuzzed) on its own.
// Reads the fields of one section into their targets. A field of the wrong type logs one error
// and leaves its target untouched.
class TuningFieldReader {
public:
    TuningFieldReader(const nlohmann::json& section, const std::string& file, std::string_view sectionName)
        : mSection(section), mFile(file), mSectionName(sectionName) {}

    void Read(const char* field, bool& target) const {
        if (const nlohmann::json* value = Find(field)) {
            // Only JSON true and false pass; 0, 1 and the text "true" are refused.
            if (value->is_boolean()) target = value->get<bool>();
            else Fail(field, "true or false");
        }
    }
    void Read(const char* field, int& target) const {
        if (const nlohmann::json* value = Find(field)) {
            // The range is checked before the conversion, so 3000000000 is refused instead of
            // being narrowed to a wrong int. 5.0 is refused as well, because JSON parsing makes it
            // a floating-point value.
            if (IsIntegerIn(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
                target = value->get<int>();
            else Fail(field, "a whole number");
        }
    }
    void Read(const char* field, std::int64_t& target) const {
        if (const nlohmann::json* value = Find(field)) {
            if (value->is_number_integer()) target = value->get<std::int64_t>();
            else Fail(field, "a whole number");
        }
    }
    void Read(const char* field, float& target) const {
        if (const nlohmann::json* value = Find(field)) {
            // Whole numbers count as numbers too, so 60 is accepted and becomes 60.0.
            if (value->is_number()) target = value->get<float>();
            else Fail(field, "a number");
        }
    }
    void Read(const char* field, double& target) const {
        if (const nlohmann::json* value = Find(field)) {
            if (value->is_number()) target = value->get<double>();
            else Fail(field, "a number");
        }
    }
    void Read(const char* field, std::string& target) const {
        if (const nlohmann::json* value = Find(field)) {
            if (value->is_string()) target = value->get<std::string>();
            else Fail(field, "a text");
        }
    }
    // A table of at least one number.
    void Read(const char* field, std::vector<double>& target) const {
        const nlohmann::json* value = Find(field);
        if (!value) return;
        // [4, 14] passes; [] and [4, "14"] both fail and leave the whole previous table in place.
        bool ok = value->is_array() && !value->empty();
        if (ok)
            for (const nlohmann::json& item : *value) ok = ok && item.is_number();
        if (!ok) return Fail(field, "a non-empty array of numbers");
        target = value->get<std::vector<double>>();
    }
    void Read(const char* field, glm::vec3& target) const {
        const nlohmann::json* value = Find(field);
        if (!value) return;
        // The order of the tests matters: indexing a const array does no bounds check, so the type
        // and the size must be settled first.
        if (!value->is_array() || value->size() != 3 || !(*value)[0].is_number() || !(*value)[1].is_number() ||
            !(*value)[2].is_number())
            return Fail(field, "an array of three numbers");
        target = {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
    }
    template <NamedEnum E>
    void Read(const char* field, E& target) const {
        const nlohmann::json* value = Find(field);
        if (!value) return;
        // Parsed into a local because ParseEnum can write its result before IsDefined rejects it.
        E parsed{};
        if (!ParseEnum(*value, parsed)) return Fail(field, "an enumerator name or number");
        target = parsed;
    }
    template <NamedEnum E>
    void Read(const char* field, std::vector<E>& target) const {
        const nlohmann::json* value = Find(field);
        if (!value) return;
        if (!value->is_array()) return Fail(field, "an array of enumerator names or numbers");
        // Collected aside and moved in only at the end. Unlike the number table, an empty array is
        // accepted here and clears the target.
        std::vector<E> items;
        for (const nlohmann::json& item : *value) {
            E parsed{};
            if (!ParseEnum(item, parsed)) return Fail(field, "an array of enumerator names or numbers");
            items.push_back(parsed);
        }
        target = std::move(items);
    }
    template <NamedEnum E>
    void Read(const char* field, std::map<E, int>& target) const {
        const nlohmann::json* value = Find(field);
        if (!value) return;
        constexpr std::string_view kExpected = "an object from enumerator names to whole numbers";
        if (!value->is_object()) return Fail(field, kExpected);
        // The finished map replaces the target instead of merging into it, so entries the object
        // does not list are gone afterwards.
        std::map<E, int> entries;
        for (auto it = value->begin(); it != value->end(); ++it) {
            E key{};
            // JSON object keys are text, so an enumerator key goes through TryParse directly,
            // while its value must be a whole number within int.
            if (!TryParse(it.key(), key) || !IsDefined(key) ||
                !IsIntegerIn(it.value(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
                return Fail(field, kExpected);
            entries[key] = it.value().template get<int>();
        }
        target = std::move(entries);
    }

private:
    // Null means the field is absent, which is no error. A field present with a JSON null is
    // found, and then fails the caller's type check.
    const nlohmann::json* Find(const char* field) const {
        auto it = mSection.find(field);
        return it == mSection.end() ? nullptr : &*it;
    }
    static bool IsIntegerIn(const nlohmann::json& value, std::int64_t low, std::int64_t high) {
        // The parser stores non-negative whole numbers as unsigned, so they are compared as
        // unsigned, and a huge value cannot wrap to a negative one. Since low is not tested on
        // this path, callers must pass a range that includes zero, as the int limits do.
        if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high);
        if (!value.is_number_integer()) return false;
        const std::int64_t number = value.get<std::int64_t>();
        return number >= low && number <= high;
    }
    template <NamedEnum E>
    static bool ParseEnum(const nlohmann::json& value, E& parsed) {
        if (value.is_string()) return TryParse(value.get<std::string>(), parsed) && IsDefined(parsed);
        if (!IsIntegerIn(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) return false;
        parsed = static_cast<E>(value.get<int>());
        // A number that matches no enumerator is refused just like an unknown name.
        return IsDefined(parsed);
    }
    // Returns void so that callers can log and leave in one statement, return Fail(...).
    void Fail(const char* field, std::string_view expected) const {
        engine::Log::Error(fmt::format("Tuning: {} field {}.{} is not {}; its default is kept", mFile, mSectionName,
                                       field, expected));
    }

    // The section and the file name are held by reference and the section name as a view, so all
    // three must outlive the reader. It suits a local variable, not storage.
    const nlohmann::json& mSection;
    const std::string& mFile;
    std::string_view mSectionName;
};

