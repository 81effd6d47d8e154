#pragma once

#include "ui/BaseWindow.h"

// "Do you like this game?": yes hands over to the store's rating flow, no just closes.
class RateWindow : public BaseWindowWrapper<RateWindow> {
public:
    void OnClickYes();
    void OnClickNo();

protected:
    void InitCtrl() override;
};
