#pragma once

#include "engine/core/Routine.h"
#include "ui/BaseWindow.h"

#include <string>

namespace SXArt {
class MsgTipArtWin;
}

// A short message over the game: shown for closeTime seconds of game time, then its closing
// animation plays and the tip closes 0.5 s later.
class MsgTipWindow : public BaseWindowWrapper<MsgTipWindow> {
public:
    // Seconds of game time the tip stays before it starts closing.
    float closeTime = 1.5f;
    float curTime = 0;

    // Puts the text up and opens the tip. A tip that is open already only changes its text;
    // its timer goes on.
    void ShowTip(const std::string& titleStr);
    // The close button: starts the closing on the next frame, unless it has started already.
    void OnClickClose();

    const std::string& txtTitle() const { return mTxtTitle; }
    // A close is pending: the closing animation is playing.
    bool IsClosing() const { return static_cast<bool>(coDelay); }

    static constexpr float kCloseAnimSeconds = 0.5f;

protected:
    void InitCtrl() override;
    void OnPreOpen() override { curTime = 0; }
    void OnOpen() override;
    void Update() override;

private:
    engine::Routine CloseAfterAnim();
    void CancelPendingClose();

    SXArt::MsgTipArtWin* mMsgTipArtWin = nullptr;  // null on a template without a view
    std::string mTxtTitle;
    engine::RoutineHandle coDelay;
};
