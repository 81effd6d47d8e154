#pragma once

#include "game/model/BaseDataMgr.h"
#include "game/rewards/CommonAdType.h"
#include "game/rewards/FlyRewardType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Tansy {
class CountDown;
}
namespace engine {
class Texture2D;
}
struct LGEventFactoryUnlock;
struct LGEventFactoryUpLevel;
struct LGEventFloorUnlock;
struct LGEventGameSave;

// The game's hub of settings and bookkeeping: item IDs, the save file's flushing (every 60 s of
// game time and on the save events), the touch speed, the tuning values several reward systems
// read, and the entry through which every reward action is claimed.
class DataMgr : public BaseDataMgr<DataMgr> {
public:
    DataMgr();
    ~DataMgr() override;

    void Init(const std::string& resDir) override;
    void LogicUpdate() override;
    void ClearData() override;

    // Flushes the save file.
    void SaveData();
    // The next persistent item ID, from 1 on; survives restarts.
    int NewItemID();
    // The next run-local ID, from 0 on each launch; wraps to 0 after 2147483646.
    static int NewDynamicID();
    static int mDynamicIDValue() { return sDynamicID; }
    static void SetmDynamicID(int value) { sDynamicID = value == 2147483647 ? 0 : value; }

    // Called on every touch: the touch speed starts rising.
    void AddTouchAcc() { mTouchAcc = Touch_MaxAcc; }
    // The daily cap of a reward action: its own entry, else the default.
    int CommonAD2LimitCount(CommonAdType adType) const;
    // Claims a reward action; the reward is granted at once by the callback.
    void ShowRewardAD(CommonAdType commonAdType, const std::function<void()>& doneCallBack);
    // True during the first 180 s of the player's very first play.
    bool IsIgnoreRewardAD() const;
    float mBannerHeight() const { return 0; }

    void LevelTotalEvent();
    void ReportFactoryUnlock(int facID);
    void ReportFloorUnlock(int facID, int floorNum);
    void ReportFloorPrestigeUp(int facID, int floorNum, int level);
    void ReportFactoryUpLevel(int facID, int level);

    // Tuning values (the constructor's defaults; the settings asset may override them).
    float mTouchSpeed = 1;
    float Touch_MaxSpeed = 2;
    float Touch_MinAcc = -5;
    float mTouchAcc = -5;
    float Touch_MaxAcc = 5;
    bool mEnableScaleScene = true;
    bool mShowDecimal = false;
    bool mEnableDiamond = false;
    int MaxShowFlyTime = 60;
    int MaxAdBtnSecs = 15;
    std::vector<FlyRewardType> FlyRewardTypes{FlyRewardType::AddHero, FlyRewardType::Boost, FlyRewardType::Coin,
                                              FlyRewardType::Profit};
    float FlyCashRewardMinSeconds = 60;
    float FlyCashRewardMaxSeconds = 90;
    std::int64_t OfflineRewardMinSeconds = 60;
    std::int64_t OfflineRewardMaxSeconds = 300;
    float OfflineRewardDefaultMulti = 0.1f;
    int MaxAutoCollectSecs = 60;
    float IntervalOfAutoCollectSecs = 0.5f;
    int MaxProfitSecs = 60;
    float MAX_BOOST_TIME = 60;
    bool mIsShowFlyTxt = true;
    glm::vec3 FlyEarnTxtOffset{0, 0.8f, 0};
    float FlyEarnTxtRandom = 0.2f;
    float FlyTxtBaseScale = 0.1f;
    float FlyTxtMultiByLevel = 0.01f;
    int mDefaultAdLimitCount = 10;
    std::map<CommonAdType, int> mCommonAd2CountDict;
    std::optional<CommonAdType> mLastRewardADType;
    // Currency icons (borrowed; the scene's assets own them for the run). Empty until the
    // scene templates are registered.
    const engine::Texture2D* Sprite_Coin = nullptr;
    const engine::Texture2D* Sprite_Diamond = nullptr;
    const engine::Texture2D* Sprite_Silver = nullptr;

    // The scene scale the touch speed asks for (1 … 1.05 with the defaults); the camera
    // manager applies it.
    float SceneScale() const { return 1 + (mTouchSpeed - 1) * 0.1f / Touch_MaxSpeed; }

protected:
    void OnDestroy() override;

private:
    void UpdateTouchSpeed();
    // One custom analytics event with one text parameter, through the SDK facade.
    void ReportCustom(const std::string& eventName, const std::string& parameter);
    void OnSaveEvent(const LGEventGameSave&) { SaveData(); }
    void OnFactoryUnlock(const LGEventFactoryUnlock&) { SaveData(); }
    void OnFactoryUpLevel(const LGEventFactoryUpLevel&) { SaveData(); }
    void OnFloorUnlock(const LGEventFloorUnlock&) { SaveData(); }

    std::unique_ptr<Tansy::IntCfgKey> mMaxItemID;
    std::unique_ptr<Tansy::CountDown> mSaveDataCountDown;
    static inline int sDynamicID = 0;
};
