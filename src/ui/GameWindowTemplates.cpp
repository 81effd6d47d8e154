#include "ui/GameWindowTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "ui/FlyRewardWindow.h"
#include "ui/FlyWrapperWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/NewFloorWindow.h"
#include "ui/OfflineWindow.h"
#include "ui/RateWindow.h"
#include "ui/WindowInfo.h"

#include <array>

namespace {

// A window root: its WindowInfo (layer, blocking), then the window component, which looks up
// its controls when it is added and so comes last.
template <class T>
engine::ObjectTemplate WindowTemplate(WindowType type, bool blockCtrl) {
    return {"Gyrell/UI/Win_" + engine::ShortTypeNameOf<T>(), "Win_" + engine::ShortTypeNameOf<T>(),
            [type, blockCtrl](engine::GameObject& root) {
                SXArt::WindowInfo& info = root.AddComponent<SXArt::WindowInfo>();
                info.windowType = type;
                info.mBlockCtrl = blockCtrl;
                root.AddComponent<T>();
            }};
}

} // namespace

std::span<const engine::ObjectTemplate* const> GameWindowTemplates() {
    // A tip floats over the game, and the flyer stays open for the whole run: both leave the
    // camera to the player.
    static const std::array<engine::ObjectTemplate, 6> templates{
        WindowTemplate<MsgTipWindow>(WindowType::Tips, false),
        WindowTemplate<OfflineWindow>(WindowType::Modal, true),
        WindowTemplate<NewFloorWindow>(WindowType::Modal, true),
        WindowTemplate<RateWindow>(WindowType::Modal, true),
        WindowTemplate<FlyWrapperWindow>(WindowType::Normal, false),
        WindowTemplate<FlyRewardWindow>(WindowType::Modal, true),
    };
    static const std::array<const engine::ObjectTemplate*, 6> pointers{
        &templates[0], &templates[1], &templates[2], &templates[3], &templates[4], &templates[5]};
    return pointers;
}
