#pragma once

#include "framework/persist/CfgKey.h"
#include "framework/persist/LocalSave.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Tansy {

// The concrete persistent keys. Each fixes its stored form (the save file's format, so these
// never change for existing entries):
//
//   IntCfgKey         integer entry, the value
//   BoolCfgKey        integer entry, 1 or 0; reads true only for exactly 1
//   FloatCfgKey       float entry, the value
//   DoubleCfgKey      string entry, double text (15 significant digits); unparsable text reads 0;
//                     an absent entry gives the default rounded through the double text
//   LongCfgKey        string entry, decimal text; unparsable text reads 0
//   StringCfgKey      string entry, the string
//   StrListCfgKey     string entry, items joined with ",,"; read back split on ",," with empty
//                     pieces dropped, so empty items do not survive a reload
//   IntListCfgKey     string entry, items joined with ","; empty or blank text reads as the
//                     default list, pieces that do not parse are skipped
//   DoubleListCfgKey  as IntListCfgKey with double text items
//   EnumCfgKey<E>     integer entry, the enumerator's number
//
// An absent entry (or one of another type) gives the default, and nothing is written until
// the first assignment or Save().

class IntCfgKey : public CfgKey<int> {
public:
    IntCfgKey(std::string key, int defaultValue);
    void SaveVal(const std::string& key, const int& val) override;
    int LoadVal(const std::string& key, const int& defaultVal) override;
};

class BoolCfgKey : public CfgKey<bool> {
public:
    BoolCfgKey(std::string key, bool defaultValue);
    void SaveVal(const std::string& key, const bool& val) override;
    bool LoadVal(const std::string& key, const bool& defaultVal) override;
};

class FloatCfgKey : public CfgKey<float> {
public:
    FloatCfgKey(std::string key, float defaultValue);
    void SaveVal(const std::string& key, const float& val) override;
    float LoadVal(const std::string& key, const float& defaultVal) override;
};

class DoubleCfgKey : public CfgKey<double> {
public:
    DoubleCfgKey(std::string key, double defaultValue);
    void SaveVal(const std::string& key, const double& val) override;
    double LoadVal(const std::string& key, const double& defaultVal) override;
};

class LongCfgKey : public CfgKey<std::int64_t> {
public:
    LongCfgKey(std::string key, std::int64_t defaultValue);
    void SaveVal(const std::string& key, const std::int64_t& val) override;
    std::int64_t LoadVal(const std::string& key, const std::int64_t& defaultVal) override;
};

class StringCfgKey : public CfgKey<std::string> {
public:
    StringCfgKey(std::string key, std::string defaultValue);
    void SaveVal(const std::string& key, const std::string& val) override;
    std::string LoadVal(const std::string& key, const std::string& defaultVal) override;
};

class StrListCfgKey : public CfgKey<std::vector<std::string>> {
public:
    StrListCfgKey(std::string key, std::vector<std::string> defaultValue);
    void SaveVal(const std::string& key, const std::vector<std::string>& val) override;
    std::vector<std::string> LoadVal(const std::string& key, const std::vector<std::string>& defaultVal) override;
};

class IntListCfgKey : public CfgKey<std::vector<int>> {
public:
    IntListCfgKey(std::string key, std::vector<int> defaultValue);
    void SaveVal(const std::string& key, const std::vector<int>& val) override;
    std::vector<int> LoadVal(const std::string& key, const std::vector<int>& defaultVal) override;
};

class DoubleListCfgKey : public CfgKey<std::vector<double>> {
public:
    DoubleListCfgKey(std::string key, std::vector<double> defaultValue);
    void SaveVal(const std::string& key, const std::vector<double>& val) override;
    std::vector<double> LoadVal(const std::string& key, const std::vector<double>& defaultVal) override;
};

template <class E>
    requires std::is_enum_v<E>
class EnumCfgKey : public CfgKey<E> {
public:
    EnumCfgKey(std::string key, E defaultValue) : CfgKey<E>(std::move(key), defaultValue) { this->LoadStoredVal(); }
    void SaveVal(const std::string& key, const E& val) override { LocalSave::SetInt(key, static_cast<int>(val)); }
    E LoadVal(const std::string& key, const E& defaultVal) override {
        return static_cast<E>(LocalSave::GetInt(key, static_cast<int>(defaultVal)));
    }
};

} // namespace Tansy
