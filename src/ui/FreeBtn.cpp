/*
 * Drives one upgrade button from the latest check result. RefreshAD stores the result and reward
 * kind and redraws; OnClick later decides from those stored values whether to claim a reward or
 * report a paid press. Both ways end in Raise, the reward one only from the success callback.
 */
#include "ui/FreeBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/util/Util.h"
#include "game/model/DataMgr.h"
#include "game/rewards/DailyLimitMgr.h"

// The listener captures this, so the object must stay in place for as long as the button can be
// pressed.
FreeBtn::FreeBtn(const SXArt::FreeBtnArtView& freeBtnArtView) : mFreeBtnArtView(freeBtnArtView) {
    if (mFreeBtnArtView.btnMain) mFreeBtnArtView.btnMain->onClick().AddListener([this] { OnClick(); });
    if (mFreeBtnArtView.txtSubDesc) mFreeBtnArtView.txtSubDesc->gameObject().SetActive(false);
}

engine::Transform* FreeBtn::transform() const {
    return mFreeBtnArtView.root ? &mFreeBtnArtView.root->transform() : nullptr;
}

void FreeBtn::RefreshAD(const CheckResult& checkResult, double cost, bool forceDisableAD, CommonAdType adType) {
    // Stored before the early returns, so a press is judged by the newest state in each case.
    mLastCheck = checkResult;
    mLastAdType = adType;
    const SXArt::FreeBtnArtView& view = mFreeBtnArtView;
    const CheckStatus status = checkResult.mCheckStatus;
    if (status == CheckStatus::Fail_Locked) {
        if (view.root) view.root->SetActive(false);
        return;
    }
    if (view.root) view.root->SetActive(true);
    const bool showDecimal = DataMgr::Instance() && DataMgr::Instance()->mShowDecimal;
    if (view.txtCost) view.txtCost->SetText(status == CheckStatus::Fail_MAX ? "MAX" : Util::ShortStr(cost, showDecimal));
    auto setBadge = [&](bool shown) {
        if (view.goADInfo) view.goADInfo->SetActive(shown);
    };
    // With any status but a lack of coins, or with the claims used up, mSuccess alone decides
    // whether the button reacts.
    if (status != CheckStatus::Fail_CoinNotEnough || forceDisableAD) {
        if (view.btnMain) view.btnMain->SetInteractable(checkResult.mSuccess);
        setBadge(false);
        return;
    }
    // Coins are short and today's free claims have room left.
    if (DataMgr::Instance()->IsIgnoreRewardAD()) {
        if (view.btnMain) view.btnMain->SetInteractable(false);
        setBadge(false);
        return;
    }
    if (view.btnMain) view.btnMain->SetInteractable(true);
    setBadge(true);
    if (view.txtAdDesc) view.txtAdDesc->SetText(Util::ShortStr(cost, showDecimal));
}

void FreeBtn::OnClick() {
    if (mLastCheck.mCheckStatus == CheckStatus::Fail_CoinNotEnough) {
        // Copied so that the callback counts and logs the kind pressed, even if RefreshAD changes
        // mLastAdType before it runs.
        const CommonAdType adType = mLastAdType;
        DataMgr::Instance()->ShowRewardAD(adType, [this, adType] {
            engine::Log::Info("SuccessAD adType " + ToString(adType));
            // Counted before Raise, so listeners that redraw already see the new count.
            DailyLimitMgr::Instance()->IncLimitCount(adType, 1);
            Raise(true);
        });
    } else {
        Raise(false);
    }
    DataMgr::Instance()->LightImpact();
}

// Looping over a copy also matters because a push_back during the calls could reallocate
// mCommonEvent.
void FreeBtn::Raise(bool isAD) {
    // A listener may add another; call the ones there were when the press began.
    const std::vector<std::function<void(bool)>> listeners = mCommonEvent;
    for (const auto& listener : listeners) listener(isAD);
}
