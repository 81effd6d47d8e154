#include "ui/GameWindowTemplates.h"

#include "content/ui/WindowViews.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "ui/BallsInfoWindow.h"
#include "ui/CoinWindow.h"
#include "ui/FlyRewardWindow.h"
#include "ui/FlyWrapperWindow.h"
#include "ui/HeroSelectWindow.h"
#include "ui/LanguagesWindow.h"
#include "ui/LoadingWindow.h"
#include "ui/MainWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/NewFloorWindow.h"
#include "ui/NewWorldWindow.h"
#include "ui/OfflineWindow.h"
#include "ui/RateWindow.h"
#include "ui/SettingsWindow.h"
#include "ui/WindowInfo.h"

#include <array>

namespace {

using ViewBuilder = void (*)(engine::GameObject&);

// How a window comes and goes: modal windows pop up, the permanent screens just appear.
struct Look {
    WindowType type;
    bool blockCtrl;
    OpenAnimType anim = OpenAnimType::None;
};

// A window root: its WindowInfo (layer, blocking, animation; the window manager puts it on its
// layer's canvas), the view with its control record, then the window component, which looks up its controls when it is
// added and so comes last.
template <class T>
engine::ObjectTemplate WindowTemplate(Look look, ViewBuilder view = nullptr) {
    return {"Gyrell/UI/Win_" + engine::ShortTypeNameOf<T>(), "Win_" + engine::ShortTypeNameOf<T>(),
            [look, view](engine::GameObject& root) {
                SXArt::WindowInfo& info = root.AddComponent<SXArt::WindowInfo>();
                info.windowType = look.type;
                info.mBlockCtrl = look.blockCtrl;
                info.openAnimType = look.anim;
                info.closeAnimType = look.anim;
                info.animTime = 0.2f;
                if (view) view(root);
                root.AddComponent<T>();
            }};
}

constexpr Look kModal{WindowType::Modal, true, OpenAnimType::ScaleAndAlpha};

} // namespace

std::span<const engine::ObjectTemplate* const> GameWindowTemplates() {
    // A tip floats over the game and leaves the camera to the player; so do the permanent
    // screens, which sit under everything else.
    static const std::array templates{
        WindowTemplate<LoadingWindow>({WindowType::System, true}, content::ui::BuildLoadingWindowView),
        WindowTemplate<CoinWindow>({WindowType::Coins, false}, content::ui::BuildCoinWindowView),
        WindowTemplate<Gyrell::MainWindow>({WindowType::Normal, false}, content::ui::BuildMainWindowView),
        WindowTemplate<MsgTipWindow>({WindowType::Tips, false}, content::ui::BuildMsgTipWindowView),
        WindowTemplate<SettingsWindow>(kModal, content::ui::BuildSettingsWindowView),
        WindowTemplate<LanguagesWindow>({WindowType::ModalUpCoins, true, OpenAnimType::ScaleAndAlpha},
                                        content::ui::BuildLanguagesWindowView),
        WindowTemplate<NewWorldWindow>({WindowType::Normal, false}, content::ui::BuildNewWorldWindowView),
        // The flyer crosses the scene without holding up the camera.
        WindowTemplate<FlyWrapperWindow>({WindowType::Normal, false}, content::ui::BuildFlyWrapperWindowView),
        WindowTemplate<FlyRewardWindow>(kModal, content::ui::BuildFlyRewardWindowView),
        WindowTemplate<Gyrell::BallsInfoWindow>(kModal, content::ui::BuildBallsInfoWindowView),
        WindowTemplate<HeroSelectWindow>(kModal, content::ui::BuildHeroSelectWindowView),
        WindowTemplate<OfflineWindow>(kModal, content::ui::BuildOfflineWindowView),
        WindowTemplate<NewFloorWindow>(kModal, content::ui::BuildNewFloorWindowView),
        WindowTemplate<RateWindow>(kModal, content::ui::BuildRateWindowView),
    };
    static const auto pointers = [] {
        std::array<const engine::ObjectTemplate*, templates.size()> list{};
        for (std::size_t i = 0; i < templates.size(); ++i) list[i] = &templates[i];
        return list;
    }();
    return pointers;
}
