#pragma once

#include "framework/events/Send.h"
#include "game/rewards/FlyRewardType.h"
#include "ui/BaseWindow.h"
#include "ui/FreeBtn.h"

#include <functional>
#include <memory>

namespace Tansy {
class CountDown;
}
namespace engine {
class GameObject;
}
struct LGEventProfitOpen;
struct LGEventShowFlyBtn;

namespace Gyrell {

// The game's permanent screen over the factory: the income, size, summon and merge buttons
// of the current world, the bars of running boosts, the flying rewards' side buttons, the
// world arrows and the settings and ball-list buttons. It keeps no rules of its own: each
// button asks the current world whether its action is possible and what it costs, and calls
// the world to do it. Opened once at start-up and never closed; redrawn every 0.5 s, on world
// changes and on the boost and flying-button events.
class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    MainWindow();
    ~MainWindow() override;

    void LogicUpdate() override;
    // Redraws everything, in the order bars, side buttons, worlds, income, size, summon, merge.
    void FixedLogicUpdate();

    void RefreshBannerLayout();
    void RefreshSpeedBuff();
    void RefreshProfitBuff();
    void RefreshSpecialBuff();
    void RefreshFlyBtns();
    // The spinning model of the highest ball level on the add-ball side button.
    void RefreshAddHeroByAD();
    void RefreshWorldBtn();
    void RefreshIncome();
    void RefreshLayout();
    void RefreshRunner();
    void RefreshMerge();
    // Hides a side button at 0 seconds left, else shows it with its time.
    static void SetLeftTime(const SXArt::TimeBtnArtView& artView, float secs);

    void OnBtnPreClick();
    void OnBtnNextClick();
    void OnUnlockFac();
    void OnIncome(bool isAD);
    void OnLayout(bool isAD);
    void OnRunner(bool isAD);
    void OnMerge(bool isAD);

    FreeBtn* mFreeIncome() const { return mIncome.get(); }
    FreeBtn* mFreeLayout() const { return mLayout.get(); }
    FreeBtn* mFreeRunner() const { return mRunner.get(); }
    FreeBtn* mFreeMerge() const { return mMerge.get(); }

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void OnPreOpen() override;
    void OnDestroy() override;

private:
    void OnProfitBuffChange(const LGEventProfitOpen& evt);
    void OnShowFlyBtn(const LGEventShowFlyBtn& evt);
    void OnFactorChange(const SendArgs& objs);
    static void SetBar(const SXArt::TimeProgressArtView& view, bool shown, float remaining, float full);

    SXArt::MergeMainArtWin* mMergeMainArtWin = nullptr;
    int mMaxHeroLVOfAdBtn = 0;
    engine::GameObject* mHeroModelOfAdBtn = nullptr;  // pooled; borrowed while shown
    std::unique_ptr<FreeBtn> mIncome, mLayout, mRunner, mMerge;
    std::unique_ptr<Tansy::CountDown> mCountDown;
    bool mSubscribed = false;
};

} // namespace Gyrell
