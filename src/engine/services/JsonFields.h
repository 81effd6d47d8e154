#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Reads the optional fields of one object of a settings asset into values that already hold
// their defaults. A missing field keeps the default; a field of the wrong type is logged as a
// warning naming the asset part and the field, and keeps the default too, so one bad value
// never costs the rest of the settings.
class JsonFields {
public:
    // `where` names the object in warnings ("SDKBundle/Settings", "…/desktopServices/consent").
    JsonFields(const nlohmann::json& object, std::string where);

    void Read(const char* name, bool& out) const;
    void Read(const char* name, int& out) const;
    void Read(const char* name, float& out) const;
    void Read(const char* name, double& out) const;
    void Read(const char* name, std::string& out) const;
    void Read(const char* name, std::vector<std::string>& out) const;
    // A text field holding an enumerator name; `parse` turns the name into the value.
    template <class E>
    void ReadName(const char* name, E& out, bool (*parse)(std::string_view, E&)) const {
        std::string text;
        if (!ReadText(name, text)) return;
        E parsed{};
        if (parse(text, parsed)) out = parsed;
        else Warn(name, "a known name");
    }

    // The nested object of that name; null when missing (or logged when not an object).
    const nlohmann::json* Object(const char* name) const;
    const std::string& Where() const { return mWhere; }

private:
    bool ReadText(const char* name, std::string& out) const;
    void Warn(const char* name, std::string_view expected) const;

    const nlohmann::json& mObject;
    std::string mWhere;
};

} // namespace engine
