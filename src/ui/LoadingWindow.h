#pragma once

#include "framework/events/Send.h"
#include "ui/BaseWindow.h"

// The screen shown while the tables load and the game sets itself up. While open it listens
// to the loading-progress message, which nothing sends yet.
class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
protected:
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnProgress(const SendArgs&) {}
};
