#pragma once

#include "ui/ArtViews.h"
#include "ui/BaseWindow.h"

struct LGCoinOptChange;

// Shown over a world that is still locked: its unlock price and the enter button, clickable
// once the coins reach the price. Entering unlocks the world; the world change then closes
// the window.
class NewWorldWindow : public BaseWindowWrapper<NewWorldWindow> {
public:
    void OpenWindow(double unlockCost);
    void OnEnterClick();
    // Opens the window over a locked current world and closes it over an unlocked one.
    static void FollowCurrentWorld();

protected:
    void InitCtrl() override;
    void OnPreOpen() override { RefreshEnter(); }
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnCoinChange(const LGCoinOptChange&) { RefreshEnter(); }
    void RefreshEnter();

    SXArt::NewWorldArtWin* mNewWorldArtWin = nullptr;
};
