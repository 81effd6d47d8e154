#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class DataMgr;
namespace Gyrell {
class GameLaunch;
}

// The values an editor sets on the launcher and the data manager, read from the settings asset
// Gyrell/Settings/Tuning (assets/Gyrell/Settings/Tuning.json):
//
//   { "GameLaunch": { "mProjectShortName": "Gyrell", "mBaseHeroPrice": [4, 14, ...], ... },
//     "DataMgr":    { "MaxProfitSecs": 60, "FlyRewardTypes": ["AddHero", ...], ... } }
//
// Each section names fields exactly as the class does; a field that is absent keeps the
// constructor's default. Enumerations are given by name or number, mCommonAd2CountDict as an
// object from action name to cap, FlyEarnTxtOffset as [x, y, z]. A field of the wrong type
// logs one error naming the file and the field and keeps its default; the other fields still
// apply. An asset that is not valid JSON is reported once by the resource loader and nothing
// of it applies.
class TuningSettings {
public:
    static constexpr std::string_view kAssetPath = "Gyrell/Settings/Tuning";

    // Reads the asset at `path`; empty settings (applying nothing) when it is missing or not
    // valid JSON.
    static TuningSettings Load(std::string_view path = kAssetPath);
    // Settings from JSON already read; `file` names the source in error lines.
    static TuningSettings FromJson(const nlohmann::json& root, std::string file);

    TuningSettings();
    ~TuningSettings();
    TuningSettings(TuningSettings&&) noexcept;
    TuningSettings& operator=(TuningSettings&&) noexcept;

    void ApplyTo(Gyrell::GameLaunch& launch) const;
    void ApplyTo(DataMgr& dataMgr) const;

    bool Empty() const;

private:
    // A section of the root object, or null (with one error when it is not an object).
    const nlohmann::json* Section(std::string_view name) const;

    std::unique_ptr<nlohmann::json> mRoot;
    std::string mFile;
};
