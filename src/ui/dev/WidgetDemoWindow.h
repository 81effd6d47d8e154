#pragma once

#include "ui/BaseWindow.h"

#include <span>

namespace engine {
class Image;
class Text;
struct ObjectTemplate;
}
class ListView;
class SXButton;
class VirtualJoystick;

// A developer window that shows every widget at work: a pressable button with long-press
// ticks, a progress bar, a list that grows and sorts, and a joystick. Shipped only in the
// developer configuration (F2 toggles it) and used by the interface tests.
class WidgetDemoWindow : public BaseWindowWrapper<WidgetDemoWindow> {
public:
    // The template "Win_WidgetDemoWindow": every control's object is named as its field.
    static const engine::ObjectTemplate& Template();

    int mPresses = 0;
    int mLongTicks = 0;

    engine::Text* mTxtTitle = nullptr;
    SXButton* mBtnPress = nullptr;
    engine::Text* mTxtCount = nullptr;
    engine::Image* mBarFill = nullptr;
    ListView* mList = nullptr;
    SXButton* mBtnAddRow = nullptr;
    SXButton* mBtnSort = nullptr;
    VirtualJoystick* mJoystick = nullptr;
    engine::Text* mTxtDir = nullptr;
    SXButton* mBtnClose = nullptr;

    // Each press adds a quarter to the bar (from full back to a quarter).
    void OnClickPress();
    void OnClickAddRow();
    void OnClickSort();

protected:
    void InitCtrl() override;
    void OnPreOpen() override;

private:
    void ShowCount();
    int mNextRow = 0;
};

// Toggles the widget demo with F2 (developer configuration only).
class WidgetDemoHotkey : public engine::Component {
protected:
    void Update() override;
};
