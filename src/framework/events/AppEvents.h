#pragma once

#include <string>
#include <utility>

#include "framework/events/GameEvent.h"

// Application-wide bus events: saving, settings, windows, reports and on-screen notices.

// The launcher saves: the game data manager flushes the preferences store.
struct LGEventGameSave : Tansy::GameEvent {};

// Sound, music, vibration or language changed; `mSettingType` is the changed setting's
// preferences key name.
struct LGEventSettingChange : Tansy::GameEvent {
    explicit LGEventSettingChange(std::string settingType) : mSettingType(std::move(settingType)) {}
    std::string mSettingType;
};

// A progress step worth reporting (unlock, layout upgrade, summon, merge, income upgrade);
// `mReportType` is one of the progress recorder's report types.
struct LGEventReportEvent : Tansy::GameEvent {
    explicit LGEventReportEvent(std::string reportType) : mReportType(std::move(reportType)) {}
    std::string mReportType;
};

// The guide advanced to `mGuideLevel`.
struct LGEventGuideLVChange : Tansy::GameEvent {
    explicit LGEventGuideLVChange(int guideLevel) : mGuideLevel(guideLevel) {}
    int mGuideLevel;
};

// The window manager opened the window named `mName`.
struct LGEventOpenWindow : Tansy::GameEvent {
    explicit LGEventOpenWindow(std::string name) : mName(std::move(name)) {}
    std::string mName;
};

// The window manager closed the window named `mName`.
struct LGEventCloseWindow : Tansy::GameEvent {
    explicit LGEventCloseWindow(std::string name) : mName(std::move(name)) {}
    std::string mName;
};

// Show or hide a flashing text for `mSecs` seconds. Declared by the framework; unused here.
struct LGFlashTxt : Tansy::GameEvent {
    LGFlashTxt(std::string flashTxt, bool isShow, float secs)
        : mFlashTxt(std::move(flashTxt)), mIsShow(isShow), mSecs(secs) {}
    std::string mFlashTxt;
    bool mIsShow;
    float mSecs;
};

// Show the tip `mTipID`. Declared by the framework; unused here.
struct LGEventShowTip : Tansy::GameEvent {
    explicit LGEventShowTip(int tipID) : mTipID(tipID) {}
    int mTipID;
};
