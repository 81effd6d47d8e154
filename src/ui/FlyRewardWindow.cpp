#include "ui/FlyRewardWindow.h"

#include "ui/FrameworkUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "framework/events/CurrencyEvents.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "framework/pool/ObjectPool.h"
#include "framework/util/Format.h"
#include "game/model/CoinMgr.h"
#include "game/model/CurrencyType.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryDataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/FactoryMgr.h"
#include "game/rewards/BufferMgr.h"
#include "game/rewards/FlyMgr.h"
#include "ui/ScriptLocalization.h"

CommonAdType FlyRewardWindow::RewardAction(FlyRewardType type) {
    switch (type) {
    case FlyRewardType::AddHero: return CommonAdType::CommonAD_Fly_AddHero;
    case FlyRewardType::AutoCollect: return CommonAdType::CommonAD_Fly_AutoCollect;
    case FlyRewardType::Boost: return CommonAdType::CommonAD_Fly_Boost;
    case FlyRewardType::Coin: return CommonAdType::CommonAD_Fly_Coin;
    case FlyRewardType::Profit: return CommonAdType::CommonAD_Fly_Profit;
    case FlyRewardType::SpecialHero: return CommonAdType::CommonAD_Fly_Special;
    }
    return CommonAdType::CommonAD_Fly_Coin;
}

double FlyRewardWindow::DrawCoinReward() {
    const DataMgr* data = DataMgr::Instance();
    const float seconds = engine::Random::Range(data->FlyCashRewardMinSeconds, data->FlyCashRewardMaxSeconds);
    return FactoryMgr::Instance().IncomeBasePerSec() * static_cast<double>(seconds);
}

void FlyRewardWindow::OpenWindow(FlyRewardType _type) {
    curRewardType = _type;
    mTxtRewardShown = _type == FlyRewardType::Coin;
    mTxtDesc.clear();
    mTxtReward.clear();
    const BufferMgr* buffs = BufferMgr::HasInstance() ? BufferMgr::Instance() : nullptr;
    switch (_type) {
    case FlyRewardType::AddHero:
        mTxtTitle = ScriptLocalization::Add();
        mTxtDesc = Format(ScriptLocalization::Add_0_Level_Ball(), FactoryMgr::Instance().CurMaxHeroLevel());
        mImgIconName = "Sprite_FLY_AddRunner";
        break;
    case FlyRewardType::AutoCollect:
        mTxtTitle = ScriptLocalization::Auto_Collect();
        mTxtDesc = Format(ScriptLocalization::Auto_Collect_For_0_Secs(), buffs ? buffs->mRealMaxAutoCollectTime : 0.0f);
        mImgIconName = "Sprite_FLY_AutoCollect";
        break;
    case FlyRewardType::Boost:
        mTxtTitle = ScriptLocalization::Boost();
        mTxtDesc = Format(ScriptLocalization::SPEED_UP_FOR_0_SEC(), buffs ? buffs->mRealMaxBoostTime : 0.0f);
        mImgIconName = "Sprite_FLY_Boost";
        break;
    case FlyRewardType::Coin:
        mTxtTitle = ScriptLocalization::Free_Cash();
        reward = DrawCoinReward();
        mTxtReward = FrameworkUtil::ShortStr(reward);
        mImgIconName = "Sprite_FLY_Coin";
        break;
    case FlyRewardType::Profit:
        mTxtTitle = ScriptLocalization::PROFIT();
        mTxtDesc = Format(ScriptLocalization::PROFIT_X2_For_0_SEC(), DataMgr::Instance()->MaxProfitSecs);
        mImgIconName = "Sprite_FLY_profit";
        break;
    case FlyRewardType::SpecialHero: {
        mTxtTitle = ScriptLocalization::SpecialHeroTitle();
        mTxtDesc = ScriptLocalization::SpecialHeroDesc();
        const Gyrell::FactoryDataMgr* roster =
            Gyrell::FactoryDataMgr::HasInstance() ? Gyrell::FactoryDataMgr::Instance() : nullptr;
        const Gyrell::FactoryInfo* world = roster ? roster->CurFactoryInfo() : nullptr;
        reward = world ? 2 * world->TotalUnitPrice() : 0;
        mTxtReward = "+" + FrameworkUtil::ShortStr(reward);
        mImgIconName = "Sprite_FLY_SpecialHero";
        break;
    }
    }
    if (!hasOpen) BaseWindowWrapper<FlyRewardWindow>::OpenWindow();
}

void FlyRewardWindow::OnClickSumit() {
    if (!hasOpen) return;
    engine::Log::Info("OnAdClick");
    const FlyRewardType kind = curRewardType;
    // Fly rewards are not counted against a daily cap.
    DataMgr::Instance()->ShowRewardAD(RewardAction(kind), [this, kind] {
        Grant();
        CloseWindow();
        FlyMgr::Instance()->CloseFlyBtn(kind);
    });
}

void FlyRewardWindow::Grant() {
    switch (curRewardType) {
    case FlyRewardType::AddHero: Tansy::EventManager::Broadcast(UIEventSummonHeroByAD()); break;
    case FlyRewardType::AutoCollect: BufferMgr::Instance()->OpenAutoCollect(); break;
    case FlyRewardType::Boost: BufferMgr::Instance()->OpenBoost(); break;
    case FlyRewardType::Coin:
        Tansy::EventManager::Broadcast(LGCoinFly(CurrencyType::Cash, transform().position(), kCoinFlyCount));
        if (CoinMgr* coins = CoinMgr::Instance()) coins->AddCoin(reward);
        break;
    case FlyRewardType::Profit: BufferMgr::Instance()->OpenProfitBuff(-1); break;
    case FlyRewardType::SpecialHero: Tansy::EventManager::Broadcast(UIEventSpecialHeroByAD()); break;
    }
}

void FlyRewardWindow::OnClickClose() {
    if (!hasOpen) return;
    RecycleModel();
    const FlyRewardType kind = curRewardType;
    CloseWindow();
    FlyMgr::Instance()->OpenFlyBtn(kind);
}

void FlyRewardWindow::OnPreClose() { RecycleModel(); }

void FlyRewardWindow::RecycleModel() {
    if (mHeroModelOfAdBtn) ObjectPool::Instance().Recycle(*mHeroModelOfAdBtn);
    mHeroModelOfAdBtn = nullptr;
}
