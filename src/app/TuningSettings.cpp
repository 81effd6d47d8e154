#include "app/TuningSettings.h"

#include "app/GameLaunch.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/model/DataMgr.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <limits>
#include <map>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// Reads the fields of one section into their targets. A field of the wrong type logs one error
// and leaves its target untouched.
class FieldReader {
public:
    FieldReader(const nlohmann::json& section, const std::string& file, std::string_view sectionName)
        : mSection(section), mFile(file), mSectionName(sectionName) {}

    void Read(const char* field, bool& target) const {
        if (const nlohmann::json* value = Find(field)) {
            if (value->is_boolean()) target = value->get<bool>();
            else Fail(field, "true or false");
        }
    }
    void Read(const char* field, int& target) const {
        if (const nlohmann::json* value = Find(field)) {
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
        bool ok = value->is_array() && !value->empty();
        if (ok)
            for (const nlohmann::json& item : *value) ok = ok && item.is_number();
        if (!ok) return Fail(field, "a non-empty array of numbers");
        target = value->get<std::vector<double>>();
    }
    void Read(const char* field, glm::vec3& target) const {
        const nlohmann::json* value = Find(field);
        if (!value) return;
        if (!value->is_array() || value->size() != 3 || !(*value)[0].is_number() || !(*value)[1].is_number() ||
            !(*value)[2].is_number())
            return Fail(field, "an array of three numbers");
        target = {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
    }
    template <NamedEnum E>
    void Read(const char* field, E& target) const {
        const nlohmann::json* value = Find(field);
        if (!value) return;
        E parsed{};
        if (!ParseEnum(*value, parsed)) return Fail(field, "an enumerator name or number");
        target = parsed;
    }
    template <NamedEnum E>
    void Read(const char* field, std::vector<E>& target) const {
        const nlohmann::json* value = Find(field);
        if (!value) return;
        if (!value->is_array()) return Fail(field, "an array of enumerator names or numbers");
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
        std::map<E, int> entries;
        for (auto it = value->begin(); it != value->end(); ++it) {
            E key{};
            if (!TryParse(it.key(), key) || !IsDefined(key) ||
                !IsIntegerIn(it.value(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
                return Fail(field, kExpected);
            entries[key] = it.value().template get<int>();
        }
        target = std::move(entries);
    }

private:
    const nlohmann::json* Find(const char* field) const {
        auto it = mSection.find(field);
        return it == mSection.end() ? nullptr : &*it;
    }
    static bool IsIntegerIn(const nlohmann::json& value, std::int64_t low, std::int64_t high) {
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
        return IsDefined(parsed);
    }
    void Fail(const char* field, std::string_view expected) const {
        engine::Log::Error(fmt::format("Tuning: {} field {}.{} is not {}; its default is kept", mFile, mSectionName,
                                       field, expected));
    }

    const nlohmann::json& mSection;
    const std::string& mFile;
    std::string_view mSectionName;
};

} // namespace

TuningSettings::TuningSettings() = default;
TuningSettings::~TuningSettings() = default;
TuningSettings::TuningSettings(TuningSettings&&) noexcept = default;
TuningSettings& TuningSettings::operator=(TuningSettings&&) noexcept = default;

TuningSettings TuningSettings::Load(std::string_view path) {
    std::optional<std::filesystem::path> file = engine::Resources::Locate(path);
    if (!file) {
        engine::Log::Warning(fmt::format("Tuning: {} is missing; the defaults are used", path));
        return {};
    }
    std::optional<nlohmann::json> root = engine::Resources::LoadJson(path);
    if (!root) return {};
    return FromJson(*root, file ? file->string() : std::string(path));
}

TuningSettings TuningSettings::FromJson(const nlohmann::json& root, std::string file) {
    TuningSettings settings;
    settings.mFile = std::move(file);
    if (!root.is_object()) {
        engine::Log::Error(
            fmt::format("Tuning: {} is not an object of sections; the defaults are kept", settings.mFile));
        return settings;
    }
    settings.mRoot = std::make_unique<nlohmann::json>(root);
    return settings;
}

bool TuningSettings::Empty() const { return !mRoot; }

const nlohmann::json* TuningSettings::Section(std::string_view name) const {
    if (!mRoot) return nullptr;
    auto it = mRoot->find(name);
    if (it == mRoot->end()) return nullptr;
    if (!it->is_object()) {
        engine::Log::Error(fmt::format("Tuning: {} field {} is not an object; its defaults are kept", mFile, name));
        return nullptr;
    }
    return &*it;
}

void TuningSettings::ApplyTo(Gyrell::GameLaunch& launch) const {
    const nlohmann::json* section = Section("GameLaunch");
    if (!section) return;
    const FieldReader read(*section, mFile, "GameLaunch");
    read.Read("mProjectShortName", launch.mProjectShortName);
    read.Read("mIsUpdateDataMgr", launch.mIsUpdateDataMgr);
    read.Read("mIsUpdateOtherMgr", launch.mIsUpdateOtherMgr);
    read.Read("mIsUpdateCameraMgr", launch.mIsUpdateCameraMgr);
    read.Read("mIsUpdateGameLogic", launch.mIsUpdateGameLogic);
    read.Read("mIsUpdateFactoryDataMgr", launch.mIsUpdateFactoryDataMgr);
    read.Read("mIsUpdateFactoryViewMgr", launch.mIsUpdateFactoryViewMgr);
    read.Read("mBaseFacUnlockCost", launch.mBaseFacUnlockCost);
    read.Read("mDefaultSizeLevel", launch.mDefaultSizeLevel);
    read.Read("mBaseLayoutUnlockCosts", launch.mBaseLayoutUnlockCosts);
    read.Read("mHeroMaxLevelRelateType", launch.mHeroMaxLevelRelateType);
    read.Read("mHeroSummonLevelRelateType", launch.mHeroSummonLevelRelateType);
    read.Read("mHeroSummonLevelRelateVal", launch.mHeroSummonLevelRelateVal);
    read.Read("mBaseHeroPrice", launch.mBaseHeroPrice);
    read.Read("mUseOldMode", launch.mUseOldMode);
    read.Read("mDisForMerge", launch.mDisForMerge);
    read.Read("mMergeFlyTime", launch.mMergeFlyTime);
    read.Read("mMergeRotationTime", launch.mMergeRotationTime);
    read.Read("mMergeEffectTime", launch.mMergeEffectTime);
    read.Read("mMergeRadius", launch.mMergeRadius);
    read.Read("mRotationAngles", launch.mRotationAngles);
}

void TuningSettings::ApplyTo(DataMgr& dataMgr) const {
    const nlohmann::json* section = Section("DataMgr");
    if (!section) return;
    const FieldReader read(*section, mFile, "DataMgr");
    read.Read("mTouchSpeed", dataMgr.mTouchSpeed);
    read.Read("Touch_MaxSpeed", dataMgr.Touch_MaxSpeed);
    read.Read("Touch_MinAcc", dataMgr.Touch_MinAcc);
    read.Read("mTouchAcc", dataMgr.mTouchAcc);
    read.Read("Touch_MaxAcc", dataMgr.Touch_MaxAcc);
    read.Read("mEnableScaleScene", dataMgr.mEnableScaleScene);
    read.Read("mShowDecimal", dataMgr.mShowDecimal);
    read.Read("mEnableDiamond", dataMgr.mEnableDiamond);
    read.Read("MaxShowFlyTime", dataMgr.MaxShowFlyTime);
    read.Read("MaxAdBtnSecs", dataMgr.MaxAdBtnSecs);
    read.Read("FlyRewardTypes", dataMgr.FlyRewardTypes);
    read.Read("FlyCashRewardMinSeconds", dataMgr.FlyCashRewardMinSeconds);
    read.Read("FlyCashRewardMaxSeconds", dataMgr.FlyCashRewardMaxSeconds);
    read.Read("OfflineRewardMinSeconds", dataMgr.OfflineRewardMinSeconds);
    read.Read("OfflineRewardMaxSeconds", dataMgr.OfflineRewardMaxSeconds);
    read.Read("OfflineRewardDefaultMulti", dataMgr.OfflineRewardDefaultMulti);
    read.Read("MaxAutoCollectSecs", dataMgr.MaxAutoCollectSecs);
    read.Read("IntervalOfAutoCollectSecs", dataMgr.IntervalOfAutoCollectSecs);
    read.Read("MaxProfitSecs", dataMgr.MaxProfitSecs);
    read.Read("MAX_BOOST_TIME", dataMgr.MAX_BOOST_TIME);
    read.Read("mIsShowFlyTxt", dataMgr.mIsShowFlyTxt);
    read.Read("FlyEarnTxtOffset", dataMgr.FlyEarnTxtOffset);
    read.Read("FlyEarnTxtRandom", dataMgr.FlyEarnTxtRandom);
    read.Read("FlyTxtBaseScale", dataMgr.FlyTxtBaseScale);
    read.Read("FlyTxtMultiByLevel", dataMgr.FlyTxtMultiByLevel);
    read.Read("mDefaultAdLimitCount", dataMgr.mDefaultAdLimitCount);
    read.Read("mCommonAd2CountDict", dataMgr.mCommonAd2CountDict);
}
