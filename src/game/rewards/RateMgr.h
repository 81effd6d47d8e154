#pragma once

#include "framework/singleton/LogicSingleton.h"

#include <memory>

namespace Tansy {
class BoolCfgKey;
}

// Asks the player, at one point of progress, to rate the game, and hands an agreement on to the
// platform's rating bridge.
class RateMgr : public LogicSingleton<RateMgr> {
public:
    // Set by Init.
    static inline bool IsEnabled = false;
    // Where the desktop build finds its store address.
    static constexpr const char* kBridgeSettingsPath = "Settings/RateBridge";

    RateMgr();
    ~RateMgr() override;

    void Init() override;
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    // Opens the rating window when `force` is set or it has never been opened.
    void TryShowRateWindow(bool force);
    // The store's rating flow.
    void ShowRate();
    // The store page of the game; offered, not used by the game's own flow.
    static void ShowJumpRate();

    // The rating window has been opened at least once (kept across runs).
    bool mIsShowRateWindow() const;

private:
    std::unique_ptr<Tansy::BoolCfgKey> mKeyIsShowRateWindow;
};
