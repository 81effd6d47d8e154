#pragma once

#include "game/model/CheckResult.h"
#include "game/rewards/CommonAdType.h"
#include "ui/ArtViews.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
} // namespace engine

// The price-or-free controller of one upgrade button. The owner hands it the action's
// current check result and price; it shows the price (or "MAX"), greys the button out while
// the action is impossible, hides it for a locked world, and while the only obstacle is a
// lack of coins offers the action as a free reward until that action's daily cap is used up.
// A press reports true for a granted reward (already counted against the cap) and false for a
// normal, paid press.
class FreeBtn {
public:
    explicit FreeBtn(const SXArt::FreeBtnArtView& freeBtnArtView);
    FreeBtn(const FreeBtn&) = delete;
    FreeBtn& operator=(const FreeBtn&) = delete;

    engine::GameObject* gameObject() const { return mFreeBtnArtView.root; }
    engine::Transform* transform() const;
    engine::Text* txtSubDesc() const { return mFreeBtnArtView.txtSubDesc; }

    // Redraws for a new state. `cost` is the coin price; `forceDisableAD` says the action's
    // free claims for today are used up.
    void RefreshAD(const CheckResult& checkResult, double cost, bool forceDisableAD, CommonAdType adType);

    // What a click on btnMain does (public so owners and tests can press without a pointer).
    void OnClick();

    // Raised on a press: true = granted as a reward, false = pay normally.
    void AddListener(std::function<void(bool)> listener) { mCommonEvent.push_back(std::move(listener)); }

    const CheckResult& mCheckResult() const { return mLastCheck; }
    CommonAdType mAdType() const { return mLastAdType; }

private:
    void Raise(bool isAD);

    SXArt::FreeBtnArtView mFreeBtnArtView;
    CommonAdType mLastAdType = CommonAdType::CommonAD_Income;
    CheckResult mLastCheck;
    std::vector<std::function<void(bool)>> mCommonEvent;
};
