#pragma once

#include "ui/ArtViews.h"
#include "ui/BaseWindow.h"

struct LGEventSettingChange;

// The player's switches: one sound switch that governs music and sound effects together,
// vibration, and the way to the languages window.
class SettingsWindow : public BaseWindowWrapper<SettingsWindow> {
public:
    void OnSoundClick();
    void OnVibrationClick();
    void OnLanguageClick();
    // Shows each switch's on or off picture and the current language's name.
    void Refresh();

protected:
    void InitCtrl() override;
    void OnPreOpen() override { Refresh(); }
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnSettingChange(const LGEventSettingChange& evt);

    SXArt::SettingsArtWin* mSettingsArtWin = nullptr;
};
