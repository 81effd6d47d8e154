#include "ui/NewFloorWindow.h"

#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "game/model/DataMgr.h"
#include "ui/FrameworkUtil.h"

void NewFloorWindow::OpenWindow(int level, const std::string& templatePath, double unitPrice, bool showAD) {
    mHeroLV = level;
    mShowAD = showAD;
    mShownModelPath = templatePath;
    mPriceText = "+" + FrameworkUtil::ShortStr(unitPrice);
    BaseWindowWrapper<NewFloorWindow>::OpenWindow();
}

void NewFloorWindow::OnClickOK() {
    mShownModelPath.clear();
    CloseWindow();
}

void NewFloorWindow::OnClickMore() {
    mShownModelPath.clear();
    CloseWindow();
    const int level = mHeroLV;
    DataMgr::Instance()->ShowRewardAD(CommonAdType::CommonAD_MoreBall, [level] {
        Tansy::EventManager::Broadcast(UIEventHeroSelected(level, 0));
    });
}
