/*
 * Shows the sound, music, vibration and language settings and passes clicks on to DataMgr. The
 * window keeps no copy of the values: a click toggles them in the model, and a setting-change
 * event leads to Refresh, which reads them all again. Sound and music share one handler, which
 * switches the music first and then brings the sound effects into line.
 */
#include "ui/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/events/AppEvents.h"
#include "framework/events/EventManager.h"
#include "framework/sound/SoundMgr.h"
#include "game/model/DataMgr.h"
#include "ui/LanguagesWindow.h"

namespace {

// Keeps exactly one of the two images active; either may be missing from the view.
void ShowSwitch(engine::GameObject* on, engine::GameObject* off, bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}

} // namespace

void SettingsWindow::InitCtrl() {
    mSettingsArtWin = gameObject().GetComponent<SXArt::SettingsArtWin>();
    // Refresh uses the view without a null check, so a template lacking the component gets one
    // here.
    if (!mSettingsArtWin) mSettingsArtWin = &gameObject().AddComponent<SXArt::SettingsArtWin>();
    SXArt::SettingsArtWin& art = *mSettingsArtWin;
    // One switch for sound and music.
    if (art.mBtnSound) art.mBtnSound->gameObject().SetActive(true);
    if (art.mBtnMusic) art.mBtnMusic->gameObject().SetActive(false);
    if (art.mBtnSound) art.mBtnSound->onClick().AddListener([this] { OnSoundClick(); });
    // Wired to the same handler as the sound button, so either of them keeps the two settings
    // equal.
    if (art.mBtnMusic) art.mBtnMusic->onClick().AddListener([this] { OnSoundClick(); });
    if (art.mBtnVibration) art.mBtnVibration->onClick().AddListener([this] { OnVibrationClick(); });
    if (art.mBtnLanguage) art.mBtnLanguage->onClick().AddListener([this] { OnLanguageClick(); });
    if (art.mBtnClose) art.mBtnClose->onClick().AddListener([this] { CloseWindow(); });
}

void SettingsWindow::InitMsg() {
    Tansy::EventManager::AddListener<LGEventSettingChange>(this, &SettingsWindow::OnSettingChange);
}

void SettingsWindow::ClearMsg() {
    Tansy::EventManager::RemoveListener<LGEventSettingChange>(this, &SettingsWindow::OnSettingChange);
}

void SettingsWindow::OnSettingChange(const LGEventSettingChange& evt) {
    // The type is only logged; the redraw covers all switches whichever setting changed.
    engine::Log::Info("settingChange:" + evt.mSettingType);
    Refresh();
}

void SettingsWindow::Refresh() {
    const SXArt::SettingsArtWin& art = *mSettingsArtWin;
    const DataMgr& data = *DataMgr::Instance();
    ShowSwitch(art.mImgSoundOn, art.mImgSoundOff, data.mSound());
    ShowSwitch(art.mImgMusicOn, art.mImgMusicOff, data.mMusic());
    ShowSwitch(art.mImgVibrationOn, art.mImgVibrationOff, data.mVibration());
    if (art.mTxtLanguage) {
        engine::Log::Info("Refresh Lang Show " + data.mLaungue());
        art.mTxtLanguage->SetText(data.mLaungue());
    }
}

// One click also aligns settings that differ: with music off and sound on, the music goes on and
// the sound, already equal, is left alone.
void SettingsWindow::OnSoundClick() {
    DataMgr& data = *DataMgr::Instance();
    // Toggled first, because the branch below reads the new value: if the music was on, it is now
    // off and the track is stopped.
    data.ToggleMusic();
    // The launcher's background music, as its PlayMusic and StopMusic play it.
    if (data.mMusic())
        data.PlayMusic("Sound/background");
    else
        SoundMgr::Instance()->StopMusic();
    // Sound effects follow the music, so both always end equal.
    if (data.mSound() != data.mMusic()) data.ToggleSound();
}

// Leaves the switch image alone; that is redrawn when a setting-change event arrives.
void SettingsWindow::OnVibrationClick() { DataMgr::Instance()->ToggleVibration(); }

void SettingsWindow::OnLanguageClick() {
    engine::Log::Info("OnLang");
    // This window is not closed here, and its language text follows at the next Refresh.
    WindowMgr::Instance().OpenWindow<LanguagesWindow>();
}
