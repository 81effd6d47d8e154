#pragma once

#include "framework/events/Send.h"
#include "ui/ArtViews.h"
#include "ui/BaseWindow.h"

struct LGCoinFly;
struct LGCoinOptChange;
struct LGDiamondChange;

// The coin and diamond counters at the top of the screen. They redraw on every balance
// change and play the coin flight: icons that burst from where the coins were earned and
// fly into the counter.
class CoinWindow : public BaseWindowWrapper<CoinWindow> {
public:
    // Resource path of one flying icon.
    static constexpr const char* kFlyIconPath = "Particle/FxFly";

    void Refresh();

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnCoinChange(const LGCoinOptChange&) { Refresh(); }
    void OnDiamondChange(const LGDiamondChange&) { Refresh(); }
    void OnCoinFly(const LGCoinFly& evt);
    void OnFactoryChange(const SendArgs& objs);

    SXArt::CoinArtWin* mCoinArtWin = nullptr;
};
