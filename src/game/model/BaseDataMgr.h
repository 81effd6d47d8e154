#pragma once

#include "framework/persist/ChangeEvent.h"
#include "framework/singleton/SXSingletonBehaviour.h"
#include "game/model/GameStatus.h"

#include <memory>
#include <stack>
#include <string>
#include <string_view>

namespace Tansy {
class BoolCfgKey;
class DoubleCfgKey;
class IntCfgKey;
class StringCfgKey;
} // namespace Tansy

// The game-independent half of the data manager: the player's switches, diamonds, the guide
// level, the coarse game status, and the sound, music and haptics front.
class BaseDataMgrCore : public engine::Component {
public:
    BaseDataMgrCore();
    ~BaseDataMgrCore() override;

    virtual void Init(const std::string& resDir);
    // Deletes every entry of the save file.
    virtual void ClearData();
    virtual void LogicUpdate() {}

    bool mSound() const;
    bool mMusic() const;
    bool mVibration() const;
    const std::string& mLaungue() const;
    // Stores the language, switches the translations and announces the change.
    void SetmLaungue(const std::string& language);
    int mGuideLevel() const;
    double mDiamond() const;
    GameMainStatus mStatus() const { return mGameStatus; }
    GameSubStatus mSubStatus() const { return mSubGameStatuses.empty() ? GameSubStatus::Idle : mSubGameStatuses.top(); }

    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();

    std::string ProjectResPath(std::string_view path) const { return mProjectShortName + "/" + std::string(path); }
    void PlaySound(std::string_view name);
    void PlayMusic(std::string_view name);
    // Haptic presets: 4 light, 5 medium, 6 heavy.
    void PlayVibrate(int presetType);
    void LightImpact() { PlayVibrate(kLightImpact); }
    void MediumImpact() { PlayVibrate(kMediumImpact); }
    void HeavyImpact() { PlayVibrate(kHeavyImpact); }

    // Raises the guide level by one, only when it is `conditionLevel`.
    void TriggerGuide(int conditionLevel);
    void ChangeStatus(GameSubStatus subStatus);
    void PopStatus();
    // Adds (or with a negative value spends) diamonds; callers check the balance first.
    void AddDiamond(double val);

    static constexpr int kLightImpact = 4;
    static constexpr int kMediumImpact = 5;
    static constexpr int kHeavyImpact = 6;
    static constexpr std::size_t kMaxStatusDepth = 20;

    Tansy::ChangeEvent<> OnDiamondChange0;
    Tansy::ChangeEvent<const GameStatusData&> ActGameStatusChange;
    std::string mProjectShortName;

protected:
    std::unique_ptr<Tansy::BoolCfgKey> mKeySound;
    std::unique_ptr<Tansy::BoolCfgKey> mKeyMusic;
    std::unique_ptr<Tansy::BoolCfgKey> mKeyVibration;
    std::unique_ptr<Tansy::StringCfgKey> mKeyLanguage;
    std::unique_ptr<Tansy::IntCfgKey> mKeyGuideLevel;
    std::unique_ptr<Tansy::DoubleCfgKey> mKeyDiamond;
    GameMainStatus mGameStatus = GameMainStatus::Idle;
    std::stack<GameSubStatus> mSubGameStatuses;
};

template <class T>
class BaseDataMgr : public SXSingletonBehaviour<T, BaseDataMgrCore> {};
