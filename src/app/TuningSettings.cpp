/*
 * Loads the tuning asset and copies its values onto the launcher and the data manager. Load finds
 * and parses the asset, FromJson keeps the root if it is an object, and each ApplyTo fetches its
 * section and passes it to a TuningFieldReader, one Read per field. A failure narrows what
 * applies: without a root nothing does, a bad section leaves its object alone, and a bad field
 * keeps its present value. The settings own a copy of the JSON, so they can be applied well after
 * loading, as happens for the data manager.
 */
#include "app/TuningSettings.h"

#include "app/GameLaunch.h"
#include "app/TuningFieldReader.h"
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

// The special members are defaulted here because the header sees only a forward declaration of the
// JSON type, which unique_ptr must know in full to delete. Owning the root that way also makes the
// settings movable but not copyable.
TuningSettings::TuningSettings() = default;
TuningSettings::~TuningSettings() = default;
TuningSettings::TuningSettings(TuningSettings&&) noexcept = default;
TuningSettings& TuningSettings::operator=(TuningSettings&&) noexcept = default;

TuningSettings TuningSettings::Load(std::string_view path) {
    // Looked up before parsing, so a missing asset gets its own warning here, while invalid JSON
    // is left to the resource loader to report.
    std::optional<std::filesystem::path> file = engine::Resources::Locate(path);
    if (!file) {
        engine::Log::Warning(fmt::format("Tuning: {} is missing; the defaults are used", path));
        return {};
    }
    std::optional<nlohmann::json> root = engine::Resources::LoadJson(path);
    // Default settings have no root, so Empty() is true and both ApplyTo overloads do nothing.
    if (!root) return {};
    return FromJson(*root, file ? file->string() : std::string(path));
}

TuningSettings TuningSettings::FromJson(const nlohmann::json& root, std::string file) {
    TuningSettings settings;
    settings.mFile = std::move(file);
    // A root such as [1, 2] stops here: the file name is kept, but mRoot stays null.
    if (!root.is_object()) {
        engine::Log::Error(
            fmt::format("Tuning: {} is not an object of sections; the defaults are kept", settings.mFile));
        return settings;
    }
    // An object with no sections, {}, still gets a root, so Empty() returns false although nothing
    // will apply.
    settings.mRoot = std::make_unique<nlohmann::json>(root);
    return settings;
}

bool TuningSettings::Empty() const { return !mRoot; }

// Null covers both an absent section and one of the wrong type; only the second logs an error.
// Each ApplyTo call looks its section up again, so that error repeats with every call.
const nlohmann::json* TuningSettings::Section(std::string_view name) const {
    if (!mRoot) return nullptr;
    auto it = mRoot->find(name);
    if (it == mRoot->end()) return nullptr;
    if (!it->is_object()) {
        engine::Log::Error(fmt::format("Tuning: {} field {} is not an object; its defaults are kept", mFile, name));
        return nullptr;
    }
    // Points into the document mRoot owns, so it is valid only as long as that document is.
    return &*it;
}

// Writes straight into the launcher's fields, so it has to run after the code that sets their
// defaults.
void TuningSettings::ApplyTo(Gyrell::GameLaunch& launch) const {
    const nlohmann::json* section = Section("GameLaunch");
    if (!section) return;
    const TuningFieldReader read(*section, mFile, "GameLaunch");
    // The text must match the key in the asset exactly. A key that no Read asks for is ignored
    // without a message, so a misspelt field just keeps its default.
    read.Read("mProjectShortName", launch.mProjectShortName);
    read.Read("mIsUpdateDataMgr", launch.mIsUpdateDataMgr);
    // Turning this off also stops the simulation tick, besides the play-time, buffer, coin, flyer
    // and window updates.
    read.Read("mIsUpdateOtherMgr", launch.mIsUpdateOtherMgr);
    read.Read("mIsUpdateCameraMgr", launch.mIsUpdateCameraMgr);
    read.Read("mIsUpdateGameLogic", launch.mIsUpdateGameLogic);
    // This switch and the next are tested inside OnLogicUpdate, so they have no effect while
    // mIsUpdateGameLogic is false.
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

// Works on its own section, so a missing or malformed GameLaunch section does not keep these
// values from applying, and the reverse holds too.
void TuningSettings::ApplyTo(DataMgr& dataMgr) const {
    const nlohmann::json* section = Section("DataMgr");
    if (!section) return;
    const TuningFieldReader read(*section, mFile, "DataMgr");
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
    // One unknown name in the list rejects all of it, and the previous reward types stay.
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
    // The object replaces the whole map, so an action the asset leaves out has no entry
    // afterwards, even if the defaults had one.
    read.Read("mCommonAd2CountDict", dataMgr.mCommonAd2CountDict);
}
